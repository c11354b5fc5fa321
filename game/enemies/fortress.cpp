/*
 * Runs the fortress as a single participant on top of several towers. InitForBattle gathers the
 * child towers into _childTowers, and ticks, state requests and the final collapse are all passed
 * on through that list. The handles are resolved at each use, so a tower that no longer exists is
 * skipped. Kill does the whole collapse in one call, leaving just the second wave of effects to a
 * coroutine. Unlike DestroyableTower, the fortress does not destroy its object afterwards.
 */
#include "game/enemies/fortress.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/reflect_codecs.h"
#include "game/battle/battle_controller_system.h"
#include "game/camera/camera_movement.h"
#include "game/enemies/building_parts.h"
#include "game/enemies/fortress_tower.h"
#include "game/types/i_sound_effects.h"

namespace game {
namespace {
constexpr float COLLAPSE_SHAKE_INTENSITY = 0.6f;
constexpr float COLLAPSE_SHAKE_SECONDS = 0.45f;
constexpr glm::vec3 FIRST_WAVE_RAISE{0.f, 1.f, 0.f};
}  // namespace

void Fortress::describe(engine::Fields<Fortress>& f) {
    DescribeBuildingFields(f);
    f.add("_particlesPoints", &Fortress::_particlesPoints,
          "parent whose direct children mark the second wave of collapse effects")
        .add("_particlePrefab", &Fortress::_particlePrefab, "the effect of both waves of the collapse")
        .add("_fortressFullMesh", &Fortress::_fortressFullMesh, "the intact building, shown until the collapse")
        .add("_fortressAnimatedMesh", &Fortress::_fortressAnimatedMesh,
             "the collapsing building; its animator has the trigger \"DestroyTrigger\"")
        .add("_shootPoint", &Fortress::_shootPoint,
             "the aiming point: projectiles fly to it, distances are measured from it");
}

void Fortress::InitForBattle(const EnemyBuildingCollaborators& collaborators) {
    InitHealth(collaborators);
    // Cleared so that a second setup does not list towers twice, which would tick them twice a
    // frame.
    _childTowers.clear();
    int totalUnits = 0;
    for (FortressTower* tower : object().getComponentsInChildren<FortressTower>()) {
        _childTowers.emplace_back(tower);
        totalUnits += tower->GetChildrenUnitsAmount();
    }
    // A second pass is needed because each tower must get the finished total. With towers of 2 and
    // 3 soldiers both receive 5; set up inside the first loop, the first tower would have received
    // 2.
    for (const auto& handle : _childTowers)
        if (FortressTower* tower = handle.get()) tower->Init(collaborators, &Config(), totalUnits);
    SwapMeshes(_fortressFullMesh, _fortressAnimatedMesh);
}

void Fortress::RequestState(const StateRequest& request) {
    for (const auto& handle : _childTowers)
        if (FortressTower* tower = handle.get()) tower->RequestState(request);
}

// The towers are not battle participants, so their soldiers are ticked through this call; the same
// goes for LateTick.
void Fortress::Tick() {
    for (const auto& handle : _childTowers)
        if (FortressTower* tower = handle.get()) tower->Tick();
}

void Fortress::LateTick() {
    for (const auto& handle : _childTowers)
        if (FortressTower* tower = handle.get()) tower->LateTick();
}

void Fortress::Kill(glm::vec3) {
    SwapMeshes(_fortressAnimatedMesh, _fortressFullMesh);
    static constexpr auto DESTROY = engine::Animator::paramId(DESTROY_TRIGGER);
    if (engine::Animator* animator = AnimatorOn(_fortressAnimatedMesh)) animator->setTrigger(DESTROY);
    // The towers break while the fortress still counts as alive and in the battle, since MarkDead
    // and RemoveUnit come later.
    for (const auto& handle : _childTowers)
        if (FortressTower* tower = handle.get()) tower->DestroyTower();
    MarkDead();
    if (ISoundEffects* sounds = Sounds()) sounds->PlaySound(AudioType::Destroying_Fortress, false);
    if (CameraMovement* camera = Camera()) camera->ShakeCamera(COLLAPSE_SHAKE_INTENSITY, COLLAPSE_SHAKE_SECONDS);
    startRoutine(SpawnParticles());
    // Last: this may end the battle in victory.
    if (BattleControllerSystem* battle = Battle()) battle->RemoveUnit(this, TeamIndex::Enemy);
}

// The first wave uses the towers' own positions raised by one unit, so a tower at height 4 gets
// its effect at height 5. It needs no authored points, only the list filled by InitForBattle.
engine::Routine Fortress::SpawnParticles() {
    for (const auto& handle : _childTowers)
        if (FortressTower* tower = handle.get())
            SpawnEffect(_particlePrefab, tower->transform().position() + FIRST_WAVE_RAISE);
    co_await engine::wait::seconds(SECOND_WAVE_DELAY);
    // Looked up after the wait, so if the parent is unset or gone by then the second wave is
    // simply left out.
    if (engine::Object* points = _particlesPoints.get())
        for (const auto& point : points->children()) SpawnEffect(_particlePrefab, point->transform().position());
}

// Serves both GetTransform and GetShootTargetPoint, so distances and shots agree on one point;
// without an authored one it is the fortress's own origin.
engine::Transform& Fortress::AimingPoint() {
    engine::Object* point = _shootPoint.get();
    return point ? point->transform() : transform();
}

ENGINE_REGISTER(Fortress)

}  // namespace game
