/*
 * Times one cast of an area attack as a single routine: wind-up, effect, one hit, cooldown. The
 * effect and the damage are independent, so the hit still lands if no effect is spawned.
 */
#include "game/enemies/boss/death_wave_attack.h"

#include "engine/core/tween.h"

namespace game {

void DeathWaveAttack::describe(engine::Fields<DeathWaveAttack>& f) {
    f.base<BossAbility>()
        .add("_vfx", &DeathWaveAttack::_vfx, "the wave")
        .add("_endPoint", &DeathWaveAttack::_endPoint, "where the wave rolls to; none: it stays where it appears")
        .add("_damage", &DeathWaveAttack::_damage, "damage to every player unit around the action point");
}

engine::Routine DeathWaveAttack::Attacking(const TargetFinder* targetFinder) {
    FaceArmy();
    CastTrigger("CastWave");
    SetAbilityActive(true);
    co_await engine::wait::seconds(WIND_UP_SECONDS);
    // World x is fixed at 0, whatever the attack's own x; an attack at z = 10 puts the wave at z =
    // 18.
    const glm::vec3 start(0.f, ActionPosition().y, transform().position().z + WAVE_START_DISTANCE);
    if (engine::Object* wave = SpawnEffect(_vfx, "_vfx", start)) {
        engine::Transform& pose = wave->transform();
        pose.setLocalScale(glm::vec3(0.f));
        engine::tween::scale(pose, 1.f, GROW_SECONDS);
        if (const engine::Object* end = _endPoint.get())
            engine::tween::move(pose, end->transform().position(), ROLL_SECONDS);
    }
    // The hit comes while the wave is still growing (0.5 of 0.8 s).
    co_await engine::wait::seconds(HIT_DELAY_SECONDS);
    DamagePlayersAround(targetFinder, ActionPosition(), HIT_RADIUS, _damage);
    // The cooldown restarts before the active flag drops, so the attack is not released while
    // still counting as ready.
    ResetCooldown();
    SetAbilityActive(false);
}

ENGINE_REGISTER(DeathWaveAttack)

}  // namespace game
