#pragma once
// The developers' speed key: Space switches the global time scale between
// normal and `_gameTimeScale`, straight on the engine's clock (not through
// the time-scale system, so a pause's stored scale is left alone).
#include "engine/core/object.h"

namespace game {

class KeyboardCheats : public engine::Component {
    ENGINE_REFLECTED(KeyboardCheats)
public:
    static void describe(engine::Fields<KeyboardCheats>& f);

protected:
    void update() override;

private:
    float _gameTimeScale = 5.f;
};

}  // namespace game
