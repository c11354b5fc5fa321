/*
 * Links the fortress to the soldiers on one of its towers. Init settles which config and divisor
 * the soldiers get, and the header's forwarding calls then drive them through _soldiers.
 * DestroyTower handles only this tower's own break; the sound and camera shake of the collapse
 * come from Fortress::Kill.
 */
#include "game/enemies/fortress_tower.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect_codecs.h"
#include "game/battle/tower_config.h"
#include "game/enemies/building_parts.h"

namespace game {

void FortressTower::describe(engine::Fields<FortressTower>& f) {
    f.add("_destroyParticle", &FortressTower::_destroyParticle, "the effect where the tower breaks")
        .add("_config", &FortressTower::_config, "tuning of the soldiers when the fortress passes none")
        .add("_shootingTargetPoint", &FortressTower::_shootingTargetPoint, "the tower's aiming point (not read)")
        .add("_towerMesh_FULL", &FortressTower::_towerMesh_FULL, "the intact tower, shown until it breaks")
        .add("_towerMesh_BREAK", &FortressTower::_towerMesh_BREAK,
             "the breaking tower, hidden until then; its animator has the trigger \"DestroyTrigger\"");
}

void FortressTower::Init(const EnemyBuildingCollaborators& collaborators, const TowerConfig* fortressConfig,
                         int totalUnits) {
    // Only -1 asks for the tower's own count: with 3 soldiers here, -1 gives 3 while a passed 5
    // stays 5. A total of 0 is passed on as it is.
    const int dividing = totalUnits == -1 ? GetChildrenUnitsAmount() : totalUnits;
    // If the fortress passes no config and the tower has none either, the soldiers are given null.
    _soldiers.Init(object(), collaborators, fortressConfig ? fortressConfig : _config.get(), dividing);
    SwapMeshes(_towerMesh_FULL, _towerMesh_BREAK);
}

void FortressTower::DestroyTower() {
    _soldiers.ThrowOff(transform().position());
    SwapMeshes(_towerMesh_BREAK, _towerMesh_FULL);
    SpawnEffect(_destroyParticle, transform().position());
    static constexpr auto DESTROY = engine::Animator::paramId(TOWER_DESTROY_TRIGGER);
    if (engine::Animator* animator = AnimatorOn(_towerMesh_BREAK)) animator->setTrigger(DESTROY);
}

ENGINE_REGISTER(FortressTower)

}  // namespace game
