#pragma once
// The spot on the board onto which a squad is dragged to sell it; shown open
// while a sale is possible under the finger.
#include "engine/anim/animator.h"
#include "engine/core/object.h"

namespace game {

class DestroyingPlace : public engine::Component {
    ENGINE_REFLECTED(DestroyingPlace)
public:
    static void describe(engine::Fields<DestroyingPlace>& f);

    // Tells the animator ("IsOpened") only when the look changes.
    void SetActivated(bool value);
    bool IsActivated() const { return _isActivated; }

protected:
    void awake() override;

private:
    static constexpr engine::Animator::ParamId IS_OPENED_HASH = engine::Animator::paramId("IsOpened");

    float _animationDuration = 0.3f;
    engine::Handle<engine::Animator> _animator;
    bool _isActivated = false;
};

}  // namespace game
