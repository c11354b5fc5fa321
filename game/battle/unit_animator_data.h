#pragma once
// A unit's animator and the ids of the parameters its behaviour drives,
// shared by the unit and every state of its machine. The ids are hashes of
// the parameter names, computed once at compile time. A unit without an
// animator ignores every call.
#include "engine/anim/animator.h"
#include "engine/core/handle.h"

namespace game {

class UnitAnimatorData {
public:
    using ParamId = engine::Animator::ParamId;
    static constexpr ParamId IS_MOVING_HASH = engine::Animator::paramId("IsMoving");
    static constexpr ParamId SHOOT_TRIGGER_HASH = engine::Animator::paramId("ShootTrigger");
    static constexpr ParamId IS_SHOOTING_HASH = engine::Animator::paramId("IsShooting");
    static constexpr ParamId VICTORY_TRIGGER_HASH = engine::Animator::paramId("VictoryTrigger");
    static constexpr ParamId ANIMATION_RANDOMNESS_HASH = engine::Animator::paramId("AnimationsRandomness");
    static constexpr ParamId VICTORY_ANIMATIONS_AMOUNT_HASH = engine::Animator::paramId("VictoryAnimationsAmount");

    explicit UnitAnimatorData(engine::Animator* animator) : _animator(animator) {}

    engine::Animator* Animator() const { return _animator.get(); }

    void SetBool(ParamId id, bool value) const {
        if (engine::Animator* animator = _animator.get()) animator->setBool(id, value);
    }
    void SetTrigger(ParamId id) const {
        if (engine::Animator* animator = _animator.get()) animator->setTrigger(id);
    }
    void SetFloat(ParamId id, float value) const {
        if (engine::Animator* animator = _animator.get()) animator->setFloat(id, value);
    }
    // 0 without an animator.
    int GetInteger(ParamId id) const {
        const engine::Animator* animator = _animator.get();
        return animator ? animator->getInteger(id) : 0;
    }

private:
    engine::Handle<engine::Animator> _animator;
};

}  // namespace game
