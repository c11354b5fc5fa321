#pragma once
// Merges the static scenery under each listed object into one mesh per
// material when the scene starts, so trees, rocks and road pieces cost a
// draw each instead of one per part. The listed objects must not move
// afterwards; their colliders and references stay.
#include <vector>

#include "engine/core/object.h"

namespace game {

class StaticBatchingTool : public engine::Component {
    ENGINE_REFLECTED(StaticBatchingTool)
public:
    static void describe(engine::Fields<StaticBatchingTool>& f);

protected:
    void awake() override;

private:
    std::vector<engine::Handle<engine::Object>> _gameObjects;
};

}  // namespace game
