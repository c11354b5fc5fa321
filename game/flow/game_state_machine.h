#pragma once
// The game flow: load a level, the board phase, the battle, the result.
// Reached by others only through Enter<TState>().
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/prefab.h"
#include "game/core/update_state_machine.h"

namespace game {

class Curtain;
class ICoroutineSystem;
class ProjectilesContainer;
class UnitsContainer;

class GameStateMachine final : public UpdateStateMachine {
public:
    // Registers the states; BootstrapState first, because its constructor
    // registers the systems the others fetch.
    GameStateMachine(ICoroutineSystem& coroutineSystem, engine::Handle<Curtain> curtain,
                     std::shared_ptr<const UnitsContainer> unitsContainer,
                     std::shared_ptr<ProjectilesContainer> projectilesContainer,
                     std::shared_ptr<const engine::Prefab> uiRootPrefab);

    IExitableState* CurrentState() const { return GetActiveState(); }
};

}  // namespace game
