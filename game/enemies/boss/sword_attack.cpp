/*
 * Plays the blow as one coroutine that is cut by its waits into swing, crash, hit and recovery.
 * The ability stays active until the recovery is over and only then is the cooldown reset, so a
 * longer recovery also puts off the next use.
 */
#include "game/enemies/boss/sword_attack.h"

namespace game {
namespace {
constexpr float SHAKE_SECONDS = 0.9f, SHAKE_STRENGTH = 1.f, SHAKE_VIBRATO = 10.f, SHAKE_RANDOMNESS = 80.f;
}  // namespace

void SwordAttack::describe(engine::Fields<SwordAttack>& f) {
    f.base<BossAbility>()
        .add("_vfx", &SwordAttack::_vfx, "the blow at the action point")
        .add("_useSeconds", &SwordAttack::_useSeconds,
             "sets the boss's recovery: it acts again this minus 1.3 seconds after the damage")
        .add("_damage", &SwordAttack::_damage, "damage to every player unit within 3 of the action point");
}

engine::Routine SwordAttack::Attacking(const TargetFinder* targetFinder) {
    CastTrigger("SwordAttack");
    SetAbilityActive(true);
    co_await engine::wait::seconds(WIND_UP_SECONDS);
    SpawnEffect(_vfx, "_vfx", ActionPosition());
    PlaySound(AudioType::Destroying_Projectile);
    // Without this frame between them both crashes would start at the same moment.
    co_await engine::wait::nextFrame();
    PlaySound(AudioType::Destroying_Projectile);
    ShakeMainCamera(SHAKE_SECONDS, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, false);
    co_await engine::wait::seconds(HIT_DELAY_SECONDS);
    // This comes 2.3 s and a frame after the cast. With _useSeconds at 2 the recovery is 2 - 1.3 =
    // 0.7 s.
    DamagePlayersAround(targetFinder, ActionPosition(), HIT_RADIUS, _damage);
    // A recovery of zero or less still lasts one frame.
    co_await engine::wait::seconds(_useSeconds - USE_SECONDS_BEFORE_RECOVERY);
    SetAbilityActive(false);
    ResetCooldown();
}

ENGINE_REGISTER(SwordAttack)

}  // namespace game
