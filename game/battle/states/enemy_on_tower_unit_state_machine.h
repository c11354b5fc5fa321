#pragma once
// The behaviour of a soldier standing on a tower: it never moves, shoots at
// player units within its tower-enlarged reach, and dies with its tower.
// Ticked by its tower, never by the battle controller.
#include "game/core/update_state_machine.h"

namespace game {

class ICoroutineSystem;
class ProjectilesFactory;
class TargetFinder;
class TowerConfig;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

class EnemyOnTowerUnitStateMachine final : public UpdateStateMachine {
public:
    // unitsDivision: the tower soldiers sharing the tower's damage.
    EnemyOnTowerUnitStateMachine(const UnitAnimatorData& animator, UnitController& unitController,
                                 const TargetFinder* targetFinder, const UnitConfig& config,
                                 ProjectilesFactory* projectilesFactory, ICoroutineSystem* coroutineSystem,
                                 const TowerConfig& towerConfig, int unitsDivision);

    IExitableState* CurrentState() const { return GetActiveState(); }
};

}  // namespace game
