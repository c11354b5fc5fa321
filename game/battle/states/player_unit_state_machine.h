#pragma once
// The behaviour of one of the player's unit bodies: waits for the battle,
// sets off a second after it starts, marches, fights the nearest enemy within
// reach, marches on, dies or celebrates. No state is active before the
// battle. Built by the body, which ticks it and disposes of it.
#include "game/core/update_state_machine.h"

namespace game {

class ICoroutineSystem;
class ProjectilesFactory;
class TargetFinder;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

class PlayerUnitStateMachine final : public UpdateStateMachine {
public:
    // damageDivision: the number of bodies in the unit's squad.
    PlayerUnitStateMachine(const UnitAnimatorData& animator, UnitController& unitController,
                           const TargetFinder* targetFinder, ICoroutineSystem* coroutineSystem,
                           const UnitConfig& config, ProjectilesFactory* projectilesFactory, int damageDivision);

    IExitableState* CurrentState() const { return GetActiveState(); }
};

}  // namespace game
