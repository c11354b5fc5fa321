/*
 * Fills the shared systems container and starts the first level load. The work is split in two
 * because of order: the constructor has to run before other states fetch their systems, while
 * Enter may run only once LoadLevelState has been added to the machine.
 */
#include "game/flow/bootstrap_state.h"

#include "game/battle/battle_controller_system.h"
#include "game/core/i_coroutine_system.h"
#include "game/core/i_state_machine.h"
#include "game/core/systems_container.h"
#include "game/core/time_scale_system.h"
#include "game/feedback/analytics_system.h"
#include "game/feedback/audio_container.h"
#include "game/feedback/audio_system.h"
#include "game/feedback/vibration_system.h"
#include "game/flow/load_level_state.h"
#include "game/merge/ui_cells_mediator_system.h"
#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/levels_loading_system.h"
#include "game/progress/money_system.h"
#include "game/progress/units_saving_system.h"
#include "game/types/units_container.h"

namespace game {

BootstrapState::BootstrapState(IStateMachine& stateMachine, ICoroutineSystem& coroutineSystem,
                               const std::shared_ptr<const UnitsContainer>& unitsContainer,
                               AudioContainer* audioContainer)
    : _stateMachine(stateMachine) {
    SystemsContainer& systems = SystemsContainer::Instance();
    // Initialised before AudioSystem receives it. A null container skips this step and is passed
    // on as null.
    if (audioContainer) audioContainer->Init();
    // Reads the sound switch.
    systems.Set(std::make_unique<AudioSystem>(audioContainer));
    systems.Set(std::make_unique<LevelsLoadingSystem>(coroutineSystem));
    systems.Set(std::make_unique<VibrationSystem>());
    systems.Set(std::make_unique<MoneySystem>());
    // Prices read the counters of the store, so they need nothing more.
    systems.Set(std::make_unique<CostGradesCalculationSystem>());
    systems.Set(std::make_unique<TimeScaleSystem>());
    // The saved board and register, checked against the catalogue.
    std::shared_ptr<const UnitsContainer> catalogue = unitsContainer;
    // The check captures its own shared pointer, so the catalogue lives as long as the check does.
    // With no catalogue it answers false for every type and grade.
    systems.Set(std::make_unique<UnitsSavingSystem>(
        [catalogue](UnitType type, int grade) { return catalogue && catalogue->HasUnit(type, grade); }));
    // Registered without any level objects; LoadLevelState passes those in through Init on each
    // load, as it also does for the cells mediator.
    systems.Set(std::make_unique<BattleControllerSystem>());
    systems.Set(std::make_unique<AnalyticsSystem>());
    systems.Set(std::make_unique<UICellsMediatorSystem>());
}

// LastLevel makes LoadLevelState call LoadLastLevelAsync, which gets the level wiring as its
// callback.
void BootstrapState::Enter() { _stateMachine.Enter<LoadLevelState>(LevelLoadType::LastLevel); }

}  // namespace game
