/*
 * Plays the air strike as a routine that casts, waits out the wind-up, drops a rocket and ends
 * without waiting for it to land. The landing is handled by the rocket's tween, which calls Impact
 * for the damage, the effect and the camera shake. The ability therefore counts as active only
 * during the cast, and the boss resumes its ordinary attacks while the rocket is in the air.
 */
#include "game/enemies/boss/air_strike_attack.h"

#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "game/battle/battle_warning.h"
#include "game/core/effect_placement.h"

namespace game {
namespace {
constexpr float SHAKE_SECONDS = 3.f, SHAKE_STRENGTH = 4.f, SHAKE_VIBRATO = 20.f, SHAKE_RANDOMNESS = 90.f;
}  // namespace

void AirStrikeAttack::describe(engine::Fields<AirStrikeAttack>& f) {
    f.base<BossAbility>()
        .add("_vfx", &AirStrikeAttack::_vfx, "the cast effect at the strike point")
        .add("_vfxAirStrikeDestroy", &AirStrikeAttack::_vfxAirStrikeDestroy, "the impact")
        .add("_rocket", &AirStrikeAttack::_rocket, "the falling rocket")
        .add("_damage", &AirStrikeAttack::_damage, "damage to every player unit within reach of the impact");
}

engine::Routine AirStrikeAttack::Attacking(const TargetFinder* targetFinder) {
    FaceArmy();
    CastTrigger("CastAirStrike");
    // While this is set, BossAttackingState neither turns, moves nor attacks, so it has to be
    // cleared on every path out of the routine.
    SetAbilityActive(true);
    // Over the army's road, at the height of the action point.
    const glm::vec3 strikePoint(0.f, ActionPosition().y, transform().position().z - STRIKE_DISTANCE);
    SpawnEffect(_vfx, "_vfx", strikePoint);
    co_await engine::wait::seconds(WIND_UP_SECONDS);
    if (_rocket) {
        engine::Object* rocket =
            PlaceEffect(*_rocket, strikePoint + glm::vec3(0.f, ROCKET_HEIGHT, 0.f), std::nullopt, nullptr);
        glm::vec3 ground = rocket->transform().position();
        // Only the height changes, so the rocket drops straight down. With the action point at
        // height 2 it is placed at 13 and falls to 0.
        ground.y = 0.f;
        // The tween ends with the rocket; the attack may be gone by then.
        engine::tween::move(rocket->transform(), ground, FALL_SECONDS)
            .ease(engine::Ease::Linear)
            .onComplete([attack = engine::Handle<AirStrikeAttack>(this), held = engine::Handle<engine::Object>(rocket),
                         targetFinder] {
                // If the attack has gone or the rocket was destroyed, the strike lands without
                // damage, effect or shake.
                if (attack && held) attack->Impact(*held, targetFinder);
            });
    } else {
        WarnOnce(object().path() + " _rocket",
                 "boss attack \"" + object().path() + "\" has no _rocket; its air strike never lands");
    }
    // The boss fights on while the rocket falls; the strike is not used again.
    SetAbilityActive(false);
    // BossAttackingState starts the cooldowns once per boss, so a count stopped here is not
    // started again.
    StopCooldown();
}

void AirStrikeAttack::Impact(engine::Object& rocket, const TargetFinder* targetFinder) {
    const glm::vec3 impact = rocket.transform().position();
    SpawnEffect(_vfxAirStrikeDestroy, "_vfxAirStrikeDestroy", impact);
    // The reach is measured from the landing point, but units are pushed away from the boss's
    // action point.
    DamagePlayersAround(targetFinder, impact, HIT_RADIUS, _damage);
    rocket.setActive(false);
    ShakeMainCamera(SHAKE_SECONDS, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true);
}

ENGINE_REGISTER(AirStrikeAttack)

}  // namespace game
