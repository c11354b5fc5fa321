/*
 * Runs each strike as routines on the coroutine system. UseAbility creates the rocket and hands a
 * Strike to RocketFlying, which moves the rocket and calls Impact on arrival. A second routine
 * watches the same rocket handle and shrinks the landing marker once the rocket is gone, so the
 * rocket's destruction is the signal between them. Objects are looked up again through their
 * handles after every wait, since they may vanish in between.
 */
#include "game/abilities/rocket_ability.h"

#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "game/abilities/ability_config.h"
#include "game/abilities/flying_rocket_mesh.h"
#include "game/battle/target_finder.h"
#include "game/core/effect_placement.h"
#include "game/core/i_coroutine_system.h"
#include "game/feedback/vibration_system.h"

namespace game {
namespace {

constexpr float LAUNCH_HEIGHT = 30.f;
constexpr float LAUNCH_SPREAD = 10.f;  // largest horizontal offset of the launch point
// The damage circle is smaller than the marker's scale: an ActionRadius of 5 scales the marker by
// 5 but searches 3.5 units around the end point.
constexpr float DAMAGE_REACH = 0.7f;   // of ActionRadius
constexpr float EXPLOSION_RAISE = 1.f;
constexpr float MARKER_RAISE = 0.3f;
constexpr float MARKER_GROW_SECONDS = 0.3f;
constexpr float MARKER_SHRINK_SECONDS = 0.1f;
constexpr float TRAIL_LINGER_SECONDS = 1.f;
constexpr float IMPACT_VIBRATION = 100.f;
constexpr float PAST_THE_END = 2.f;  // a flight parameter beyond 1: the rocket has arrived

// What one strike needs after its tap. The finder belongs to the level, as
// the rocket does: the flight stops touching anything once the rocket is gone.
struct Strike {
    // Shared ownership keeps the config valid for the whole flight.
    std::shared_ptr<const AbilityConfig> config;
    const TargetFinder* targetFinder = nullptr;
    VibrationSystem* vibration = nullptr;
    ICoroutineSystem* coroutines = nullptr;
    glm::vec3 endPoint{0.f};
    engine::Handle<engine::Object> rocket;
};

engine::Routine DestroyAfter(engine::Handle<engine::Object> object, float seconds) {
    co_await engine::wait::seconds(seconds);
    if (engine::Object* alive = object.get()) engine::Engine::current().destroy(alive);
}

void Impact(const Strike& strike, engine::Object& rocket) {
    engine::Engine& engine = engine::Engine::current();
    const AbilityConfig& config = *strike.config;
    if (config.ExplosionParticle) {
        engine::Object* explosion = PlaceEffect(*config.ExplosionParticle,
                                                strike.endPoint + glm::vec3(0.f, EXPLOSION_RAISE, 0.f), std::nullopt, nullptr);
        explosion->transform().setLocalScale(explosion->transform().localScale() * config.ActionRadius);
    }
    if (const FlyingRocketMesh* mesh = rocket.getComponent<FlyingRocketMesh>())
        if (engine::Object* trail = mesh->TrailParticle.get()) {
            // The trail has to leave the rocket before the rocket is destroyed below, so that it
            // can outlive it by TRAIL_LINGER_SECONDS.
            trail->setParent(nullptr, true);
            strike.coroutines->StartCoroutine(DestroyAfter(trail, TRAIL_LINGER_SECONDS));
        }
    engine.destroy(&rocket);
    if (strike.vibration) strike.vibration->VibrateControl(IMPACT_VIBRATION, IMPACT_VIBRATION);
    if (!strike.targetFinder) return;
    for (ITargettable* enemy : strike.targetFinder->FindAllUnitsInRadius(DAMAGE_REACH * config.ActionRadius,
                                                                         strike.endPoint, TeamIndex::Player)) {
        const glm::vec3 offset = enemy->GetTransform().position() - strike.endPoint;
        const float length = glm::length(offset);
        // An enemy standing right on the end point has no direction; dividing by a length near
        // zero would give unusable numbers, so it gets a zero vector and still takes the damage.
        const glm::vec3 direction = length > 1e-5f ? offset / length : glm::vec3(0.f);
        enemy->GetDamage(config.Damage, direction, false);
    }
}

// The strike is taken by value because the routine outlives the call that starts it; a reference
// would point at a dead temporary after the first wait.
engine::Routine RocketFlying(Strike strike) {
    // A circle sample of (0.5, 0) starts the rocket 5 units to the side and 30 above the end
    // point.
    const glm::vec2 spread = engine::Engine::current().random().insideUnitCircle() * LAUNCH_SPREAD;
    const glm::vec3 start = strike.endPoint + glm::vec3(spread.x, LAUNCH_HEIGHT, spread.y);
    if (engine::Object* rocket = strike.rocket.get()) {
        rocket->transform().setForward(strike.endPoint - start);
        rocket->transform().setPosition(start);
    }
    const float duration = strike.config->FlyingDuration;
    float t = 0.f;
    // The parameter runs past 1 to end the loop, while the position is clamped. With a duration of
    // 1 s and frames of 0.4 s, t goes 0.4, 0.8, 1.2: the third pass puts the rocket on the end
    // point, and Impact follows one frame later.
    while (t <= 1.f) {
        engine::Object* rocket = strike.rocket.get();
        // A rocket removed in mid-flight ends the strike without explosion or damage.
        if (!rocket) co_return;
        // A zero or negative flight time lands at once.
        t = duration > 0.f ? t + engine::engineTime().deltaTime() / duration : PAST_THE_END;
        rocket->transform().setPosition(glm::mix(start, strike.endPoint, glm::clamp(t, 0.f, 1.f)));
        co_await engine::wait::nextFrame();
    }
    if (engine::Object* rocket = strike.rocket.get()) Impact(strike, *rocket);
}

engine::Routine DestroyLandmarkTargetRoutine(engine::Handle<engine::Object> landmark,
                                             engine::Handle<engine::Object> rocket) {
    co_await engine::wait::until([rocket] { return !rocket.get(); });
    if (engine::Object* marker = landmark.get()) engine::tween::scale(marker->transform(), 0.f, MARKER_SHRINK_SECONDS);
}

}  // namespace

// Without a rocket prefab nothing happens at all; without a marker prefab the strike still flies,
// only unmarked.
void RocketAbility::UseAbility(glm::vec3 abilityPoint, glm::vec3 normal) {
    engine::Engine& engine = engine::Engine::current();
    const AbilityConfig& config = *_abilityConfig;
    if (!config.AbilityPrefab) return;
    engine::Object* rocket = engine.instantiate(config.AbilityPrefab->root());
    _coroutineSystem->StartCoroutine(
        RocketFlying({_abilityConfig, _targetFinder, _vibrationSystem, _coroutineSystem, abilityPoint, rocket}));

    if (!config.LandmarkPrefab) return;
    engine::Object* landmark = engine.instantiate(config.LandmarkPrefab->root());
    engine::Transform& marker = landmark->transform();
    marker.setLocalScale(glm::vec3(config.ActionRadius));
    engine::tween::scale(marker, config.ActionRadius, MARKER_GROW_SECONDS)
        .from(glm::vec3(0.f))
        .ease(engine::Ease::BackOut);
    // A normal too short to normalize is replaced by straight up, as for level ground.
    const glm::vec3 up = glm::length(normal) > 1e-5f ? glm::normalize(normal) : glm::vec3(0.f, 1.f, 0.f);
    // The two-vector quaternion turns world up onto the surface normal, so the marker lies flat on
    // a slope.
    marker.setRotation(glm::quat(glm::vec3(0.f, 1.f, 0.f), up));
    marker.setPosition(abilityPoint + glm::vec3(0.f, MARKER_RAISE, 0.f));
    _coroutineSystem->StartCoroutine(DestroyLandmarkTargetRoutine(landmark, rocket));
}

}  // namespace game
