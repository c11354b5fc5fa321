/*
 * Drives the sell spot's animator and its refund label, which are set separately: SetRefund writes
 * the text whether or not the place is open, and SetActivated leaves the text alone. Both the
 * animator and the label may be absent.
 */
#include "game/merge/destroying_place.h"

#include <string>

#include "game/merge/board_pictures.h"

namespace game {

void DestroyingPlace::describe(engine::Fields<DestroyingPlace>& f) {
    f.add("_animationDuration", &DestroyingPlace::_animationDuration, "length of the open and close animation")
        .add("_refundLabel", &DestroyingPlace::_refundLabel, "shows what a sale pays while the place is open");
}

void DestroyingPlace::awake() {
    AddBoardPictures();
    _animator = object().getComponent<engine::Animator>();
}

void DestroyingPlace::SetRefund(std::pair<int, int> lowestAndHighest) {
    WorldLabel* label = _refundLabel.get();
    if (!label) return;
    const auto [lowest, highest] = lowestAndHighest;
    label->SetText("+" + std::to_string(lowest) + (highest != lowest ? "-" + std::to_string(highest) : ""));
}

void DestroyingPlace::SetActivated(bool value) {
    // Callers may repeat the same value freely; the animator hears of changes alone.
    if (value == _isActivated) return;
    _isActivated = value;
    if (engine::Animator* animator = _animator.get()) animator->setBool(IS_OPENED_HASH, value);
}

ENGINE_REGISTER(DestroyingPlace)

}  // namespace game
