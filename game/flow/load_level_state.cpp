#include "game/flow/load_level_state.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/camera/camera_movement.h"
#include "game/flow/army_management_state.h"
#include "game/flow/auto_battle_state.h"
#include "game/core/i_state_machine.h"
#include "game/types/i_merge_ui.h"
#include "game/merge/merger.h"
#include "game/merge/units_factory.h"
#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/levels_loading_system.h"
#include "game/progress/money_system.h"
#include "game/merge/ui_cells_mediator_system.h"
#include "game/progress/units_saving_system.h"
#include "game/ui/ui_panel.h"
#include "game/ui/ui_root.h"

namespace game {

LoadLevelState::LoadLevelState(Collaborators collaborators) : _c(std::move(collaborators)) {}

LoadLevelState::~LoadLevelState() = default;

void LoadLevelState::Enter(LevelLoadType loadType) {
    auto wire = [this] { InitLevel(); };
    switch (loadType) {
        case LevelLoadType::NextLevel: _c.levelsLoadingSystem.StartLoadNextLevel(wire); break;
        case LevelLoadType::LastLevel: _c.levelsLoadingSystem.LoadLastLevelAsync(wire); break;
        case LevelLoadType::ReloadLevel: _c.levelsLoadingSystem.RestartLevel(wire); break;
    }
}

void LoadLevelState::InitLevel() {
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    const std::string sceneName = scenes.activeScene().name();
    // The camera rig.
    CameraMovement* cameraMovement = scenes.findObjectOfType<CameraMovement>();
    if (cameraMovement) cameraMovement->Init();
    else std::fprintf(stderr, "error: scene \"%s\" has no CameraMovement; the board plays without one\n", sceneName.c_str());
    // The merge field.
    Merger* merger = scenes.findObjectOfType<Merger>();
    // The interface root, made from its template for this level, set up
    //    with the game's systems; it shows the merge panel.
    IMergeUI* uiRoot = nullptr;
    if (_c.uiRootPrefab) {
        engine::Object* root = engine::Engine::current().instantiate(_c.uiRootPrefab->root());
        uiRoot = root->getComponentInChildren<IMergeUI>(true);
    }
    if (auto* root = dynamic_cast<UIRoot*>(uiRoot)) {
        UISystems systems;
        systems.moneySystem = &_c.moneySystem;
        systems.unitsContainer = _c.unitsContainer;
        systems.timeScaleSystem = &_c.timeScaleSystem;
        systems.gameStateMachine = &_c.stateMachine;
        systems.vibrationSystem = &_c.vibrationSystem;
        systems.camera = cameraMovement;
        systems.levelsLoadingSystem = &_c.levelsLoadingSystem;
        systems.curtain = _c.curtain;
        systems.costGradesCalculationSystem = &_c.costGradesCalculationSystem;
        systems.globalStateMachine = &_c.stateMachine;
        systems.uiCellsMediatorSystem = &_c.uiCellsMediatorSystem;
        root->Init(systems);
    } else if (!uiRoot) {
        std::fprintf(stderr, "error: the start-up object's _uiRootPrefab gives no UIRoot; the level has no interface\n");
    }
    // The price system redraws the merge panel after each purchase.
    _c.costGradesCalculationSystem.Init(uiRoot, &_c.moneySystem);
    // The units factory.
    engine::Camera* camera = engine::Camera::main();
    _unitsFactory = std::make_unique<UnitsFactory>(_c.unitsContainer, camera, &_c.vibrationSystem);
    // The merge field, wired to the systems it charges and saves through.
    if (merger) {
        merger->Init(uiRoot, _unitsFactory.get(), _c.unitsContainer, cameraMovement, &_c.moneySystem,
                     &_c.costGradesCalculationSystem, &_c.unitsSavingSystem, &_c.vibrationSystem,
                     [&machine = _c.stateMachine](UnitContainerList squads) {
                         machine.Enter<AutoBattleState>(std::move(squads));
                     },
                     nullptr);
    } else {
        std::fprintf(stderr, "error: scene \"%s\" has no Merger; the level has no board\n", sceneName.c_str());
    }
    // The cells mediator.
    _c.uiCellsMediatorSystem.Init(merger);
    // Prices and affordability for the current money.
    if (uiRoot) uiRoot->UpdateMoneyTextValues(_c.moneySystem.CurrentMoney());
    _c.stateMachine.Enter<ArmyManagementState>();
}

}  // namespace game
