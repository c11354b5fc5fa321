#include "game/merge/destroying_place.h"

namespace game {

void DestroyingPlace::describe(engine::Fields<DestroyingPlace>& f) {
    f.add("_animationDuration", &DestroyingPlace::_animationDuration, "length of the open and close animation");
}

void DestroyingPlace::awake() { _animator = object().getComponent<engine::Animator>(); }

void DestroyingPlace::SetActivated(bool value) {
    if (value == _isActivated) return;
    _isActivated = value;
    if (engine::Animator* animator = _animator.get()) animator->setBool(IS_OPENED_HASH, value);
}

ENGINE_REGISTER(DestroyingPlace)

}  // namespace game
