#include "game/flow/load_level_state.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/nav/navigation.h"
#include "engine/render/camera.h"
#include "game/abilities/ability_config.h"
#include "game/abilities/ability_data.h"
#include "game/abilities/rocket_ability.h"
#include "game/battle/battle_controller_system.h"
#include "game/battle/projectiles/projectiles_container.h"
#include "game/battle/projectiles/projectiles_factory.h"
#include "game/battle/target_finder.h"
#include "game/camera/camera_movement.h"
#include "game/core/i_state_machine.h"
#include "game/enemies/boss/boss_introduction.h"
#include "game/feedback/audio_system.h"
#include "game/flow/army_management_state.h"
#include "game/flow/auto_battle_state.h"
#include "game/flow/fail_state.h"
#include "game/flow/win_state.h"
#include "game/merge/merger.h"
#include "game/merge/ui_cells_mediator_system.h"
#include "game/merge/units_factory.h"
#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/levels_loading_system.h"
#include "game/progress/money_system.h"
#include "game/progress/units_saving_system.h"
#include "game/tutorials/level_tutorial_loading.h"
#include "game/tutorials/tutorial_boss.h"
#include "game/types/i_merge_ui.h"
#include "game/ui/battle_panel.h"
#include "game/ui/ui_panel.h"
#include "game/ui/ui_root.h"

namespace game {

namespace {
// Build index of the first level whose rocket is never held back by a tutorial.
constexpr int FIRST_LEVEL_WITH_FREE_ROCKET = 4;
}  // namespace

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
    // The walkable ground, before anything stands on it.
    if (engine::Navigation* navigation = engine::Navigation::current()) navigation->buildNavMesh();
    // The projectile catalogue, the level's target finder and projectiles.
    if (_c.assets.projectilesContainer) _c.assets.projectilesContainer->Init();
    _targetFinder = std::make_unique<TargetFinder>();
    _projectilesFactory = std::make_unique<ProjectilesFactory>();
    _projectilesFactory->Init(_c.assets.projectilesContainer, _targetFinder.get(), &_c.audioSystem);
    // The camera rig.
    CameraMovement* cameraMovement = scenes.findObjectOfType<CameraMovement>();
    if (cameraMovement) cameraMovement->Init();
    else
        std::fprintf(stderr, "error: scene \"%s\" has no CameraMovement; the board plays without one\n",
                     sceneName.c_str());
    // The merge field.
    Merger* merger = scenes.findObjectOfType<Merger>();
    // The interface root, made from its template for this level, set up
    //    with the game's systems; it shows the merge panel.
    IMergeUI* mergeUI = nullptr;
    if (_c.assets.uiRootPrefab) {
        engine::Object* root = engine::Engine::current().instantiate(_c.assets.uiRootPrefab->root());
        mergeUI = root->getComponentInChildren<IMergeUI>(true);
    }
    auto* uiRoot = dynamic_cast<UIRoot*>(mergeUI);
    if (uiRoot) {
        UISystems systems;
        systems.moneySystem = &_c.moneySystem;
        systems.unitsContainer = _c.assets.unitsContainer;
        systems.timeScaleSystem = &_c.timeScaleSystem;
        systems.gameStateMachine = &_c.stateMachine;
        systems.vibrationSystem = &_c.vibrationSystem;
        systems.camera = cameraMovement;
        systems.levelsLoadingSystem = &_c.levelsLoadingSystem;
        systems.curtain = _c.curtain;
        systems.costGradesCalculationSystem = &_c.costGradesCalculationSystem;
        systems.globalStateMachine = &_c.stateMachine;
        systems.uiCellsMediatorSystem = &_c.uiCellsMediatorSystem;
        systems.sounds = &_c.audioSystem;
        systems.audioSystem = &_c.audioSystem;
        systems.loadLevel = [&machine = _c.stateMachine](LevelLoadType loadType) {
            machine.Enter<LoadLevelState>(loadType);
        };
        uiRoot->Init(systems);
    } else if (!mergeUI) {
        std::fprintf(stderr,
                     "error: the start-up object's _uiRootPrefab gives no UIRoot; the level has no interface\n");
    }
    // The price system redraws the merge panel after each purchase.
    _c.costGradesCalculationSystem.Init(mergeUI, &_c.moneySystem);
    AbilityData* ability = InitRocketAbility(uiRoot, cameraMovement);
    // The battle controller, with the level's enemies; it ends the battle
    //    phase in the win or fail state.
    IStateMachine& machine = _c.stateMachine;
    _c.battleControllerSystem.Init(
        cameraMovement, _targetFinder.get(), uiRoot, &_c.coroutineSystem, _projectilesFactory.get(), ability,
        &_c.costGradesCalculationSystem, &_c.vibrationSystem,
        {[&machine] { machine.Enter<WinState>(); }, [&machine] { machine.Enter<FailState>(); }},
        &_c.levelsLoadingSystem);
    // The units factory: every squad's bodies get the battle's collaborators.
    _unitsFactory = std::make_unique<UnitsFactory>(_c.assets.unitsContainer, engine::Camera::main(),
                                                   _targetFinder.get(), &_c.coroutineSystem, _projectilesFactory.get(),
                                                   &_c.battleControllerSystem, uiRoot, &_c.vibrationSystem);
    // The merge field, wired to the systems it charges and saves through.
    if (merger) {
        merger->Init(
            mergeUI, _unitsFactory.get(), _c.assets.unitsContainer, cameraMovement, &_c.moneySystem,
            &_c.costGradesCalculationSystem, &_c.unitsSavingSystem, &_c.vibrationSystem,
            [&machine](UnitContainerList squads) { machine.Enter<AutoBattleState>(std::move(squads)); },
            &_c.audioSystem);
    } else {
        std::fprintf(stderr, "error: scene \"%s\" has no Merger; the level has no board\n", sceneName.c_str());
    }
    // The cells mediator.
    _c.uiCellsMediatorSystem.Init(merger);
    // The level's tutorial. The first levels teach the board before the
    //    rocket: there a tutorial hides the rocket's view and holds it back.
    TutorialBase* tutorial = LoadLevelTutorial({uiRoot, &_c.timeScaleSystem, _rocketAbility.get(), merger});
    if (tutorial && scenes.activeScene().buildIndex() < FIRST_LEVEL_WITH_FREE_ROCKET) {
        if (BattlePanel* panel = uiRoot ? uiRoot->FindPanel<BattlePanel>() : nullptr) panel->DeactivateAbilityPanel();
        if (_rocketAbility) _rocketAbility->SetRestriction(true);
    }
    // A boss level's introduction, played shortly after the battle starts
    //    (on the first boss level its tutorial starts it).
    if (auto* introduction = scenes.findObjectOfType<BossIntroduction>()) {
        introduction->Init(&_c.timeScaleSystem, uiRoot, [ui = engine::Handle<UIRoot>(uiRoot)] {
            if (BattlePanel* panel = ui ? ui->FindPanel<BattlePanel>() : nullptr) panel->ShowBossFightText();
        });
        const auto* bossTutorial = dynamic_cast<const TutorialBoss*>(tutorial);
        if (merger && !(bossTutorial && bossTutorial->Introduction() == introduction))
            merger->OnBattleStarted.subscribe([intro = engine::Handle<BossIntroduction>(introduction)] {
                if (intro) intro->StartIntroduction();
            });
    }
    // Prices and affordability for the current money.
    if (mergeUI) mergeUI->UpdateMoneyTextValues(_c.moneySystem.CurrentMoney());
    _c.stateMachine.Enter<ArmyManagementState>();
}

AbilityData* LoadLevelState::InitRocketAbility(UIRoot* uiRoot, CameraMovement* cameraMovement) {
    _abilityData.reset();
    _abilityRaycaster.reset();
    _abilityTimer.reset();
    _rocketAbility.reset();
    const std::shared_ptr<const AbilityConfig>& config = _c.assets.abilityConfig;
    if (!config) return nullptr;
    BattlePanel* battlePanel = uiRoot ? uiRoot->FindPanel<BattlePanel>() : nullptr;
    _rocketAbility = std::make_unique<RocketAbility>();
    _abilityTimer = std::make_unique<AbilityTimer>(battlePanel ? battlePanel->GetAbilityView() : nullptr, *config,
                                                   &_c.audioSystem, _c.coroutineSystem);
    engine::Camera* camera = cameraMovement ? cameraMovement->Camera() : engine::Camera::main();
    _abilityRaycaster = std::make_unique<AbilityRaycaster>(static_cast<engine::LayerMask>(config->MaskRaycaster),
                                                           *_rocketAbility, *_abilityTimer, camera);
    _rocketAbility->Init(config, _c.coroutineSystem, *_targetFinder, &_c.vibrationSystem, *_abilityTimer,
                         *_abilityRaycaster, &_c.audioSystem);
    _abilityData = std::make_unique<AbilityData>(config, *_abilityTimer, *_abilityRaycaster);
    return _abilityData.get();
}

}  // namespace game
