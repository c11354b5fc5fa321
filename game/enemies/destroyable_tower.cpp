/*
 * Runs a tower from battle setup to removal. During the fight it passes ticks and state requests
 * to its soldiers, while health and damage are handled by the base class. Kill takes the tower out
 * of the battle and breaks it at once; a coroutine then waits, lowers it and destroys the object.
 * InitForBattle has to come first, since it collects the soldiers and stores the battle, camera
 * and sound collaborators that Kill uses.
 */
#include "game/enemies/destroyable_tower.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/reflect_codecs.h"
#include "game/battle/battle_controller_system.h"
#include "game/battle/states/enemy_on_tower_attacking_state.h"
#include "game/camera/camera_movement.h"
#include "game/enemies/building_parts.h"
#include "game/types/i_sound_effects.h"

namespace game {
namespace {
constexpr float BREAK_SHAKE_INTENSITY = 0.25f;
constexpr float BREAK_SHAKE_SECONDS = 0.2f;
}  // namespace

void DestroyableTower::describe(engine::Fields<DestroyableTower>& f) {
    DescribeBuildingFields(f);
    f.add("_destroyParticle", &DestroyableTower::_destroyParticle, "the effect where the tower breaks")
        .add("_shootingTargetPoint", &DestroyableTower::_shootingTargetPoint,
             "the aiming point: projectiles fly to it, distances are measured from it")
        .add("_towerMesh_FULL", &DestroyableTower::_towerMesh_FULL, "the intact tower, shown until it breaks")
        .add("_towerMesh_BREAK", &DestroyableTower::_towerMesh_BREAK,
             "the breaking tower; its animator has \"DestroyTrigger\" and \"DestructionAnimationBlending\"");
}

void DestroyableTower::InitForBattle(const EnemyBuildingCollaborators& collaborators) {
    // The divisor of 1 leaves the shots undivided, where the fortress passes the count of all its
    // soldiers.
    _soldiers.Init(object(), collaborators, &Config(), 1);
    InitHealth(collaborators);
    SwapMeshes(_towerMesh_FULL, _towerMesh_BREAK);
}

void DestroyableTower::TriggerMovement() { EnterToState<EnemyOnTowerAttackingState>(); }

void DestroyableTower::Kill(glm::vec3) {
    // The flag is set before RemoveUnit, so whatever that call sets off already sees IsDead() as
    // true.
    MarkDead();
    // May end the battle in victory, before the break below.
    if (BattleControllerSystem* battle = Battle()) battle->RemoveUnit(this, TeamIndex::Enemy);
    if (ISoundEffects* sounds = Sounds()) sounds->PlaySound(AudioType::Destroying_Tower, false);
    DestroyTower();
}

void DestroyableTower::DestroyTower() {
    _soldiers.ThrowOff(transform().position());
    SwapMeshes(_towerMesh_BREAK, _towerMesh_FULL);
    SpawnEffect(_destroyParticle, transform().position());
    engine::Random& random = engine::Engine::current().random();
    if (engine::Object* broken = _towerMesh_BREAK.get()) {
        // A draw of 3 gives a yaw of 270 degrees. The rotation is set, not added, so it replaces
        // the one the mesh was authored with.
        const float yaw = static_cast<float>(random.range(0, 4) * 90);
        broken->transform().setRotation(glm::quat(glm::radians(glm::vec3(0.f, yaw, 0.f))));
    }
    const float blending = static_cast<float>(random.range(0, 2));
    if (engine::Animator* animator = AnimatorOn(_towerMesh_BREAK)) {
        static constexpr auto DESTROY = engine::Animator::paramId(TOWER_DESTROY_TRIGGER);
        static constexpr auto BLENDING = engine::Animator::paramId(DESTRUCTION_BLENDING_VALUE);
        animator->setTrigger(DESTROY);
        animator->setFloat(BLENDING, blending);
    }
    if (CameraMovement* camera = Camera()) camera->ShakeCamera(BREAK_SHAKE_INTENSITY, BREAK_SHAKE_SECONDS);
    startRoutine(PartsDestroyTimer());
}

engine::Routine DestroyableTower::PartsDestroyTimer() {
    co_await engine::wait::seconds(SINK_DELAY);
    // Read after the delay, so the sinking starts from wherever the tower stands by then; from a
    // height of 5 it ends at 3.
    const glm::vec3 start = transform().position();
    const glm::vec3 end = start - glm::vec3(0.f, SINK_DEPTH, 0.f);
    // t adds up frame times, so the sinking takes about one second. The last step usually
    // overshoots: from 0.9 a frame of 0.2 s gives 1.1, which the clamp turns into 1, placing the
    // tower exactly at the end. That position is held for one frame before the loop ends.
    for (float t = 0.f; t <= 1.f;) {
        t += engine::engineTime().deltaTime();
        transform().setPosition(glm::mix(start, end, glm::clamp(t, 0.f, 1.f)));
        co_await engine::wait::nextFrame();
    }
    // Kept as the last step because the routine runs on the very object it destroys.
    engine::Engine::current().destroy(&object());
}

// Falls back to the tower's own transform when no point is set. Breaking and sinking use
// transform() directly, so moving the aiming point does not shift them.
engine::Transform& DestroyableTower::AimingPoint() {
    engine::Object* point = _shootingTargetPoint.get();
    return point ? point->transform() : transform();
}

ENGINE_REGISTER(DestroyableTower)

}  // namespace game
