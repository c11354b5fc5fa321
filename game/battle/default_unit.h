#pragma once
// An ordinary soldier of either side: health shared among its squad's
// bodies, and the behaviour of its side and place (a player body, an enemy on
// the ground, a soldier on a tower).
#include "game/battle/unit_controller.h"

namespace game {

class DefaultUnit : public UnitController {
    ENGINE_REFLECTED(DefaultUnit)
public:
    static void describe(engine::Fields<DefaultUnit>& f);

    // The base set-up, then the health model and the machine. A player body
    // has no active state until the battle starts; an enemy on the ground
    // waits in EnemyStartBattleState, one on a tower in EnemyOnTowerIdleState.
    void Init(TargetFinder* targetFinder, ICoroutineSystem* coroutineSystem, ProjectilesFactory* projectilesFactory,
              BattleControllerSystem* battleController, IBattleUI* ui, VibrationSystem* vibrationSystem, bool isOnTower,
              UnitType type, int grade, const TowerConfig* towerConfig, int dividingDamageUnits) override;
    void GoToIdle() override;
    void Kill(glm::vec3 direction) override;

protected:
    // The active state is left when the body goes.
    void onDestroy() override;
};

}  // namespace game
