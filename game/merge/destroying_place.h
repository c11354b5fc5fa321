#pragma once
// The spot on the board onto which a squad is dragged to sell it. Its sign
// says so before any drag; it opens while a sale is possible under the
// finger and then shows what the sale pays.
#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "game/merge/world_label.h"

namespace game {

class DestroyingPlace : public engine::Component {
    ENGINE_REFLECTED(DestroyingPlace)
public:
    static void describe(engine::Fields<DestroyingPlace>& f);

    // Tells the animator ("IsOpened") only when the look changes.
    void SetActivated(bool value);
    bool IsActivated() const { return _isActivated; }
    // The refund shown while open: "+65" for one amount, "+65-74" for a range.
    void SetRefund(std::pair<int, int> lowestAndHighest);

protected:
    void awake() override;

private:
    static constexpr engine::Animator::ParamId IS_OPENED_HASH = engine::Animator::paramId("IsOpened");

    float _animationDuration = 0.3f;
    engine::Handle<engine::Animator> _animator;
    engine::Handle<WorldLabel> _refundLabel;
    bool _isActivated = false;
};

}  // namespace game
