/*
 * Holds the collaborators the abilities share, and passes stock changes to the timer and screen
 * points to the raycaster. Init has to run before the other methods, since they go through
 * pointers that start out null. A forced shot goes out to the raycaster, which calls UseAbility on
 * the ability it was built with when its ray hits a surface.
 */
#include "game/abilities/ability_base.h"

#include "game/abilities/ability_raycaster.h"
#include "game/abilities/ability_timer.h"
#include "game/abilities/delayed_sound.h"
#include "game/core/game_assert.h"
#include "game/core/i_coroutine_system.h"
#include "game/types/i_sound_effects.h"

namespace game {

void AbilityBase::Init(std::shared_ptr<const AbilityConfig> abilityConfig, ICoroutineSystem& coroutineSystem,
                       const TargetFinder& targetFinder, VibrationSystem* vibrationSystem, AbilityTimer& abilityTimer,
                       AbilityRaycaster& raycaster, ISoundEffects* sounds) {
    GAME_CHECK(abilityConfig, "AbilityBase::Init was given no AbilityConfig");
    _abilityConfig = std::move(abilityConfig);
    _coroutineSystem = &coroutineSystem;
    _targetFinder = &targetFinder;
    _vibrationSystem = vibrationSystem;
    _abilityTimer = &abilityTimer;
    _raycaster = &raycaster;
    _sounds = sounds;
}

void AbilityBase::AddAbility() { _abilityTimer->GetNewAbilityCount(); }

void AbilityBase::SetRestriction(bool value) { _abilityTimer->SetRestricion(value); }

void AbilityBase::ForceUseAbility(glm::vec2 inputPosition) {
    _raycaster->ForceUseAbility(inputPosition);
    if (_sounds) _sounds->PlaySound(AudioType::Ability_Rocket, false);
    // Started as a coroutine so that the blast sound comes ROCKET_BLAST_SOUND_DELAY after the
    // launch without holding up this call.
    _coroutineSystem->StartCoroutine(
        PlaySoundAfter(_sounds, ROCKET_BLAST_SOUND_DELAY, AudioType::Destroying_AbilityRocket));
}

glm::vec3 AbilityBase::GetWorldTouchPosition(glm::vec2 inputPosition) const {
    return _raycaster->GetWoldTouchPosition(inputPosition);
}

}  // namespace game
