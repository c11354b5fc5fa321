#pragma once
// The behaviour of a boss: idle until an opponent comes near or it is
// attacked, attacking (its ordinary attack and its special attacks), the
// shared victory pose when the player loses, and its death.
#include <vector>

#include "engine/core/handle.h"
#include "game/core/update_state_machine.h"

namespace game {

class BossAbility;
class ICoroutineSystem;
class ProjectilesFactory;
class TargetFinder;
class UnitAnimatorData;
class UnitConfig;
class UnitController;

class BossStateMachine final : public UpdateStateMachine {
public:
    // bossAbilities is the boss's own list, read as it stands at every
    // attack turn.
    BossStateMachine(const UnitAnimatorData& animator, UnitController& unitController, const TargetFinder* targetFinder,
                     const UnitConfig& config, ProjectilesFactory* projectilesFactory,
                     ICoroutineSystem* coroutineSystem, const std::vector<engine::Handle<BossAbility>>& bossAbilities);

    IExitableState* CurrentState() const { return GetActiveState(); }
};

}  // namespace game
