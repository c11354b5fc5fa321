/*
 * Holds what the boss's special attacks share: a cooldown, a guard against overlapping runs, and
 * helpers for damage, effects, sounds and animation. The boss's attacking state starts the count,
 * polls IsReady and calls Use, which runs the derived class's Attacking as a routine on this
 * component. That routine marks itself active and, through StopCooldown or ResetCooldown, decides
 * whether the attack can be used again. The count, the ready flag and the active flag are
 * separate, so changing one leaves the others unless a method here says otherwise.
 */
#include "game/enemies/boss/boss_ability.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "engine/render/camera.h"
#include "game/battle/battle_warning.h"
#include "game/battle/i_targettable.h"
#include "game/core/effect_placement.h"
#include "game/battle/target_finder.h"
#include "game/battle/team_index.h"
#include "game/enemies/boss/boss_unit.h"
#include "game/feedback/audio_container.h"

namespace game {
namespace {
constexpr float DIRECTION_EPSILON = 1e-5f;

// A unit standing on the action point gives a vector of length near 0. Dividing by that would
// yield NaN or a huge value, so it gets no push direction instead.
glm::vec3 DirectionOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > DIRECTION_EPSILON ? v / length : glm::vec3(0.f);
}
}  // namespace

void BossAbility::describe(engine::Fields<BossAbility>& f) {
    f.add("_cooldown", &BossAbility::_cooldown,
          "seconds of game time from the boss's first engagement (or the attack's last use) until it is ready")
        .add("_boss", &BossAbility::_boss, "the boss that casts the attack: its animator and sounds are used")
        .add("_actionPoint", &BossAbility::_actionPoint, "the centre of the attack");
}

// The destructor is pure virtual to keep the class abstract, yet derived destructors still call
// it, so it needs this body.
BossAbility::~BossAbility() = default;

void BossAbility::Use(const TargetFinder* targetFinder) {
    // The handle tests true while the routine runs, so a repeated call neither restarts nor queues
    // the attack.
    if (_attacking) return;
    _attacking = startRoutine(Attacking(targetFinder));
}

BossUnit* BossAbility::Boss() const { return _boss.get(); }

void BossAbility::StartAbilityCooldown() { _isColdownWork = true; }

void BossAbility::StopCooldown() {
    // The elapsed time is kept, so after a full count StartAbilityCooldown alone would make the
    // attack ready again on the next update. ResetCooldown is what forces a new wait.
    _isColdownWork = false;
    _isReady = false;
}

void BossAbility::ResetCooldown() {
    _elapsedTime = 0.f;
    _isReady = false;
}

void BossAbility::update() {
    if (!_isColdownWork) return;
    // The test precedes the addition, so readiness comes one update after the count fills. With a
    // cooldown of 10, the frame that brings the time to 10 only adds, and the next sets the flag.
    // From then on the time stops growing.
    if (_cooldown.Seconds <= _elapsedTime) _isReady = true;
    else _elapsedTime += engine::engineTime().deltaTime();
}

void BossAbility::DamagePlayersAround(const TargetFinder* targetFinder, glm::vec3 centre, float radius,
                                      float damage) const {
    if (!targetFinder) return;
    // The push starts at the action point even when the damage is centred elsewhere, as with a
    // rocket's landing point.
    const glm::vec3 from = ActionPosition();
    // The boss's side asks, so the answers are the player's participants.
    for (ITargettable* unit : targetFinder->FindAllUnitsInRadius(radius, centre, TeamIndex::Enemy))
        unit->GetDamage(damage, DirectionOrZero(unit->GetTransform().position() - from), false);
}

engine::Object* BossAbility::SpawnEffect(const std::shared_ptr<const engine::Prefab>& effect, const char* field,
                                         glm::vec3 position) const {
    if (!effect) {
        // The key joins the object's path and the field name, so each missing effect of each
        // attack is reported separately.
        WarnOnce(object().path() + " " + field,
                 "boss attack \"" + object().path() + "\" has no " + field + "; the attack plays without that effect");
        return nullptr;
    }
    return PlaceEffect(*effect, position, std::nullopt, nullptr);
}

void BossAbility::CastTrigger(const char* trigger) const {
    if (BossUnit* boss = _boss.get())
        if (engine::Animator* animator = boss->BossAnimator()) animator->setTrigger(engine::Animator::paramId(trigger));
}

void BossAbility::PlaySound(AudioType type) const {
    if (BossUnit* boss = _boss.get())
        if (AudioContainer* audio = boss->GetAudioContainer()) audio->PlaySound(type, true);
}

void BossAbility::FaceArmy() {
    transform().setRotation(glm::angleAxis(glm::radians(-180.f), glm::vec3(0.f, 1.f, 0.f)));
}

glm::vec3 BossAbility::ActionPosition() const {
    // The handle is looked up on every call, so the attack follows a moving action point and falls
    // back to its own object if the point is destroyed.
    if (const engine::Object* point = _actionPoint.get()) return point->transform().position();
    WarnOnce(object().path() + " _actionPoint",
             "boss attack \"" + object().path() + "\" has no _actionPoint; it strikes around its own object");
    return transform().position();
}

void ShakeMainCamera(float duration, float strength, float vibrato, float randomness, bool fadeOut) {
    static engine::TweenHandle running;
    // Killing with completion puts the camera back in its resting pose before the next shake reads
    // it. Otherwise the new shake would take a tilted pose as its start and return to that. The
    // handle is static because every attack shakes the same camera.
    running.kill(true);
    if (engine::Camera* camera = engine::Camera::main())
        running = engine::tween::shakeRotation(camera->transform(), duration, strength, vibrato, randomness, fadeOut);
}

ENGINE_REGISTER(BossAbility)

}  // namespace game
