/*
 * Plays the cast as one coroutine: at each wait control goes back to the engine, and the next step
 * runs once the time is up. The ability stays flagged active across both waits. Without a target
 * finder the effects and sound still play and the ability still ends, but no unit is frozen.
 */
#include "game/enemies/boss/freeze_attack.h"

#include "game/battle/i_targettable.h"
#include "game/battle/target_finder.h"
#include "game/battle/team_index.h"

namespace game {

void FreezeAttack::describe(engine::Fields<FreezeAttack>& f) {
    f.base<BossAbility>()
        .add("_vfxCircle", &FreezeAttack::_vfxCircle, "the ring of ice around the action point")
        .add("_vfxFreeze", &FreezeAttack::_vfxFreeze, "the burst of ice on every unit frozen")
        .add("_freezeSeconds", &FreezeAttack::_freezeSeconds, "seconds of game time the units stay frozen")
        .add("_radius", &FreezeAttack::_radius, "planar reach around the action point");
}

engine::Routine FreezeAttack::Attacking(const TargetFinder* targetFinder) {
    CastTrigger("CastFreeze");
    SetAbilityActive(true);
    co_await engine::wait::seconds(WIND_UP_SECONDS);
    SpawnEffect(_vfxCircle, "_vfxCircle", ActionPosition());
    PlaySound(AudioType::Destroying_Projectile);
    co_await engine::wait::seconds(FREEZE_DELAY_SECONDS);
    // The action point is read again here, 0.1 s after the ring was placed, so the search is
    // centred on where it is now.
    if (targetFinder)
        for (ITargettable* unit : targetFinder->FindAllUnitsInRadius(_radius, ActionPosition(), TeamIndex::Enemy)) {
            // A unit frozen already stays frozen as long as it was; the ice
            // still bursts on it.
            unit->SetFreeze(_freezeSeconds);
            SpawnEffect(_vfxFreeze, "_vfxFreeze", unit->transform().position());
        }
    SetAbilityActive(false);
    // SwordAttack calls ResetCooldown at this point; this call is what keeps the freeze from
    // repeating.
    StopCooldown();
}

ENGINE_REGISTER(FreezeAttack)

}  // namespace game
