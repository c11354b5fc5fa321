/*
 * Builds the states of the game flow and hands each one the systems it needs, without entering any
 * of them. The systems come from the shared container, which the first state fills while it is
 * being constructed, so the order of the calls matters. The states keep references to this machine
 * and to the systems, and therefore both must outlive them.
 */
#include "game/flow/game_state_machine.h"

#include "game/battle/battle_controller_system.h"
#include "game/core/systems_container.h"
#include "game/core/time_scale_system.h"
#include "game/feedback/analytics_system.h"
#include "game/feedback/audio_system.h"
#include "game/feedback/vibration_system.h"
#include "game/flow/army_management_state.h"
#include "game/flow/auto_battle_state.h"
#include "game/flow/bootstrap_state.h"
#include "game/flow/fail_state.h"
#include "game/flow/load_level_state.h"
#include "game/flow/win_state.h"
#include "game/merge/ui_cells_mediator_system.h"
#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/levels_loading_system.h"
#include "game/progress/money_system.h"
#include "game/progress/units_saving_system.h"

namespace game {

GameStateMachine::GameStateMachine(ICoroutineSystem& coroutineSystem, engine::Handle<Curtain> curtain,
                                   AudioContainer* audioContainer, GameAssets assets) {
    // Reads the unit catalogue from the assets here, before the next state takes the whole struct
    // by move.
    AddState(std::make_unique<BootstrapState>(*this, coroutineSystem, assets.unitsContainer, audioContainer));
    const SystemsContainer& systems = SystemsContainer::Instance();
    // The assets are moved into LoadLevelState, which uses them for every level; the parameter
    // must not be read after this statement.
    AddState(std::make_unique<LoadLevelState>(LoadLevelState::Collaborators{
        *this, systems.Get<LevelsLoadingSystem>(), systems.Get<VibrationSystem>(), std::move(assets),
        systems.Get<MoneySystem>(), coroutineSystem, systems.Get<TimeScaleSystem>(), systems.Get<UnitsSavingSystem>(),
        systems.Get<BattleControllerSystem>(), curtain, systems.Get<CostGradesCalculationSystem>(),
        systems.Get<AudioSystem>(), systems.Get<UICellsMediatorSystem>()}));
    // One reference each, shared by the four states below.
    AnalyticsSystem& analytics = systems.Get<AnalyticsSystem>();
    AudioSystem& audio = systems.Get<AudioSystem>();
    AddState(std::make_unique<ArmyManagementState>(curtain, systems.Get<VibrationSystem>(), systems.Get<MoneySystem>(),
                                                   analytics, audio));
    // The machine is still under construction when it passes itself on, which works because the
    // states' constructors only store the reference.
    AddState(std::make_unique<AutoBattleState>(*this, systems.Get<BattleControllerSystem>(),
                                               systems.Get<VibrationSystem>(), analytics, audio));
    // The result states get no machine, as they start no transition themselves; the next level
    // load is requested from the interface.
    AddState(std::make_unique<WinState>(analytics, audio));
    AddState(std::make_unique<FailState>(analytics, audio));
}

}  // namespace game
