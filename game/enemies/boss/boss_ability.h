#pragma once
// A boss's special attack: a component of the level that its boss lists.
// The base counts the cooldown in game time every frame once the boss has
// first engaged, says when the attack is ready and while it plays, and runs
// the attack as a routine of its own component, one at a time. The four
// attacks (air strike, death wave, freeze, sword blow) say what an attack
// does; all of them hurt the player's participants only.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/routine.h"
#include "game/enemies/boss/cooldown_seconds.h"
#include "game/types/audio_type.h"

namespace engine {
class Animator;
}

namespace game {

class BossUnit;
class TargetFinder;

class BossAbility : public engine::Component {
    ENGINE_REFLECTED(BossAbility)
public:
    static void describe(engine::Fields<BossAbility>& f);

    ~BossAbility() override = 0;

    // Starts the attack unless its routine is still running; the boss calls
    // it only when the attack IsReady.
    void Use(const TargetFinder* targetFinder);
    // Starts the count if it is not running; the time counted is kept.
    void StartAbilityCooldown();
    // Stops the count and clears IsReady; the time counted is kept.
    void StopCooldown();

    bool IsReady() const { return _isReady; }
    bool IsAbilityActive() const { return _isAbilityActive; }
    float Cooldown() const { return _cooldown.Seconds; }
    float ElapsedTime() const { return _elapsedTime; }

protected:
    // The attack itself, from its cast to its end; runs on this component.
    virtual engine::Routine Attacking(const TargetFinder* targetFinder) = 0;
    // Counts from 0 again and clears IsReady; the count keeps running.
    void ResetCooldown();
    void SetAbilityActive(bool value) { _isAbilityActive = value; }

    // Every player participant within `radius` of `centre` (planar, strictly
    // inside) takes `damage`, pushed away from the action point; nobody is
    // provoked.
    void DamagePlayersAround(const TargetFinder* targetFinder, glm::vec3 centre, float radius, float damage) const;
    // A copy of `effect` at `position`, unrotated, playing; a missing
    // template (named by its field) is reported once and shows nothing.
    engine::Object* SpawnEffect(const std::shared_ptr<const engine::Prefab>& effect, const char* field,
                                glm::vec3 position) const;
    // Fires a trigger on the boss's animator, if the boss has one.
    void CastTrigger(const char* trigger) const;
    // Plays a sound through the boss's audio container, on top of the rest.
    void PlaySound(AudioType type) const;
    // Turns this component's object to face the player's side (a world yaw
    // of -180 degrees).
    void FaceArmy();
    BossUnit* Boss() const;
    // The centre of the attack: the action point, or this component's object.
    glm::vec3 ActionPosition() const;

    void update() override;

private:
    CooldownSeconds _cooldown;
    engine::Handle<BossUnit> _boss;
    engine::Handle<engine::Object> _actionPoint;

    float _elapsedTime = 0.f;
    bool _isColdownWork = false;
    bool _isReady = false;
    bool _isAbilityActive = false;
    engine::RoutineHandle _attacking;
};

// Turns the camera that draws now with a rotation shake, returning it to its
// pose at the end; a shake still running is first brought to its end, so
// shakes that overlap never leave the camera turned.
void ShakeMainCamera(float duration, float strength, float vibrato, float randomness, bool fadeOut);

}  // namespace game
