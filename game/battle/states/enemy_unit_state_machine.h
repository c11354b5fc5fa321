#pragma once
// The behaviour of an enemy soldier on the ground: it stands idle until it is
// disturbed, then advances toward the player's army and fights like a player
// body (whose idle, attacking, death and victory states it shares, each of
// its projectiles dealing the kind's full damage).
#include "game/core/update_state_machine.h"

namespace game {

class ICoroutineSystem;
class ProjectilesFactory;
class TargetFinder;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

class EnemyUnitStateMachine final : public UpdateStateMachine {
public:
    EnemyUnitStateMachine(const UnitAnimatorData& animator, UnitController& unitController,
                          const TargetFinder* targetFinder, const UnitConfig& config,
                          ProjectilesFactory* projectilesFactory, ICoroutineSystem* coroutineSystem);

    IExitableState* CurrentState() const { return GetActiveState(); }
};

}  // namespace game
