/*
 * Carries a level's battle from set-up to its result. Init clears both sides and the totals and
 * collects the enemies; StartBattle adds the player's bodies and sets the state that lets Update
 * tick. RemoveUnit decides the outcome when a side runs empty, which fixes the reward and starts a
 * routine that shows the result panel after a wait. Camera, interface and participants can vanish
 * with their scene, so they are looked up again at each use.
 */
#include "game/battle/battle_controller_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/battle/battle_warning.h"
#include "game/battle/enemy_zone.h"
#include "game/battle/i_battle_ability.h"
#include "game/battle/i_enemy_building.h"
#include "game/battle/projectiles/projectiles_factory.h"
#include "game/battle/states/player_unit_start_battle_state.h"
#include "game/battle/states/player_unit_victory_state.h"
#include "game/battle/target_finder.h"
#include "game/battle/unit_controller.h"
#include "game/camera/camera_movement.h"
#include "game/core/game_assert.h"
#include "game/core/i_coroutine_system.h"
#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/levels_loading_system.h"
#include "game/progress/money_system.h"
#include "game/progress/prefs_container.h"
#include "game/types/i_battle_ui.h"

namespace game {

void BattleControllerSystem::Init(CameraMovement* cameraMovement, TargetFinder* targetFinder, IBattleUI* uiRoot,
                                  ICoroutineSystem* coroutineSystem, ProjectilesFactory* projectilesFactory,
                                  IBattleAbility* ability, CostGradesCalculationSystem* costGradesCalculationSystem,
                                  VibrationSystem* vibrationSystem, ResultStates gameStateMachine,
                                  LevelsLoadingSystem* levelsLoadingSystem) {
    GAME_CHECK(coroutineSystem && levelsLoadingSystem,
               "BattleControllerSystem::Init needs the routine runner and the levels loading system");
    // 1. The battle state is kept: between levels it stays Finished.
    _levelsLoadingSystem = levelsLoadingSystem;
    _playerUnits.clear();
    _enemyUnits.clear();
    _gameStateMachine = std::move(gameStateMachine);
    _coroutineSystem = coroutineSystem;
    _costGradesCalculationSystem = costGradesCalculationSystem;
    _abilityData = ability;
    _uiRoot = uiRoot;
    // The interface need not be an engine object. If it is one, the handle follows its lifetime;
    // if not, the handle stays empty and the flag tells UI() that this does not mean it was
    // destroyed.
    auto* uiObject = dynamic_cast<engine::Trackable*>(uiRoot);
    _uiRootObject = uiObject;
    _uiRootIsSceneObject = uiObject != nullptr;
    _targetFinder = targetFinder;
    _cameraMovement = cameraMovement;
    // Both totals are zeroed before the enemies are prepared: each enemy receives this system, and
    // health added during its preparation must not be wiped afterwards.
    _totalEnemyHealth = 0;
    _dealedDamageOnEnemy = 0;
    // 2.
    CollectEnemies(projectilesFactory, vibrationSystem);
    // 3.
    for (const auto& handle : _enemyUnits)
        if (const ITargettable* enemy = handle.get()) _totalEnemyHealth += enemy->GetHealthAmount();
    // 4.
    for (EnemyZone* zone : engine::Engine::current().scenes().findObjectsOfType<EnemyZone>()) zone->Init(_enemyUnits);
}

void BattleControllerSystem::CollectEnemies(ProjectilesFactory* projectilesFactory, VibrationSystem* vibrationSystem) {
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    engine::Object* container = scenes.findWithTag(ENEMIES_CONTAINER_TAG);
    if (!container) {
        // The level still loads: the enemy side stays empty and the rest of Init runs.
        WarnOnce("scene \"" + scenes.activeScene().name() + "\" has no object tagged \"" + ENEMIES_CONTAINER_TAG +
                 "\"; its battle has no enemies");
        return;
    }
    EnemyBuildingCollaborators collaborators{_targetFinder,         _coroutineSystem, projectilesFactory, this,
                                             _cameraMovement.get(), _uiRoot,          vibrationSystem};
    // The buildings sound through the level's sound effects, as its shots do.
    collaborators.sounds = projectilesFactory ? projectilesFactory->Sounds() : nullptr;
    // Direct children only, in scene order; switched-off ones are not part
    // of the level.
    for (const auto& child : container->children()) {
        if (!child->activeSelf()) continue;
        // A child may carry a unit and several buildings at once; each of them joins the side as a
        // participant of its own.
        if (UnitController* unit = child->getComponent<UnitController>()) {
            unit->Init(_targetFinder, _coroutineSystem, projectilesFactory, this, _uiRoot, vibrationSystem, false,
                       UnitType::Soldier, 0, nullptr, 1);
            unit->GoToIdle();
            _enemyUnits.emplace_back(unit);
        }
        for (IEnemyBuilding* building : child->getComponents<IEnemyBuilding>()) {
            // The building interface alone does not make a participant, so the cast asks for it.
            // The check comes before InitForBattle, so a skipped building is never prepared.
            auto* participant = dynamic_cast<ITargettable*>(building);
            if (!participant) {
                WarnOnce("\"" + child->path() + "\" carries an enemy building that is no battle participant; skipped");
                continue;
            }
            building->InitForBattle(collaborators);
            _enemyUnits.emplace_back(participant);
        }
    }
}

void BattleControllerSystem::StartBattle(const std::vector<UnitController*>& playerBodies) {
    if (CameraMovement* camera = _cameraMovement.get()) camera->SetAtBattleState();
    if (IBattleUI* ui = UI()) ui->EnablePanel(UIPanelType::BattleState);
    // Set before the units are sent off: with Finished left over from the last level, RemoveUnit
    // would ignore a side running empty.
    _currentBattelState = BattleState::Battling;
    for (UnitController* body : playerBodies)
        if (body) _playerUnits.emplace_back(body);
    // The finder receives both lists before any unit enters its marching state.
    if (_targetFinder) _targetFinder->Init(_playerUnits, _enemyUnits);
    for (std::size_t i = 0; i < _playerUnits.size(); ++i)
        if (ITargettable* unit = _playerUnits[i].get())
            unit->EnterToState<PlayerUnitStartBattleState>(CalculateEndPointForUnit(unit->GetTransform().position()));
}

glm::vec3 BattleControllerSystem::CalculateEndPointForUnit(glm::vec3 unitPosition) {
    // Only z changes, so the army keeps its formation: a unit at (2, 0, -5) is sent to (2, 0, 95).
    return unitPosition + glm::vec3(0.f, 0.f, END_POINT_DISTANCE);
}

void BattleControllerSystem::Update() {
    if (_currentBattelState != BattleState::Battling) return;
    // Entries whose object is gone are dropped before the ticks. The loops still test each handle,
    // as a tick can destroy a participant that comes later in the list.
    CheckUnitsListConsistent(_playerUnits);
    CheckUnitsListConsistent(_enemyUnits);
    // By index, the length read again at every step: a tick may remove
    // participants from either list.
    for (std::size_t i = 0; i < _playerUnits.size(); ++i)
        if (ITargettable* unit = _playerUnits[i].get()) unit->Tick();
    for (std::size_t i = 0; i < _enemyUnits.size(); ++i)
        if (ITargettable* unit = _enemyUnits[i].get()) unit->Tick();
    // Moved after both sides have ticked, so the camera follows this frame's positions.
    if (CameraMovement* camera = _cameraMovement.get()) camera->Move(CalculateCameraZPoint());
    if (_abilityData) _abilityData->Tick();
}

// Unlike Update, this does not look at the battle state, so late ticks also reach the participants
// after the battle has finished.
void BattleControllerSystem::LateUpdate() {
    for (std::size_t i = 0; i < _playerUnits.size(); ++i)
        if (ITargettable* unit = _playerUnits[i].get()) unit->LateTick();
    for (std::size_t i = 0; i < _enemyUnits.size(); ++i)
        if (ITargettable* unit = _enemyUnits[i].get()) unit->LateTick();
}

void BattleControllerSystem::CheckUnitsListConsistent(TargettableList& unitsList) {
    std::erase_if(unitsList, [](const engine::Handle<ITargettable>& unit) { return !unit; });
}

float BattleControllerSystem::CalculateCameraZPoint() const {
    float sum = 0.f;
    int count = 0;
    for (const auto& handle : _playerUnits)
        if (ITargettable* unit = handle.get()) {
            sum += unit->GetTransform().position().z;
            ++count;
        }
    // The mean z of the player's units: 4, 6 and 11 give 7. With no unit left the result is -1,
    // which also avoids a division by zero.
    return count > 0 ? sum / static_cast<float>(count) : -1.f;
}

void BattleControllerSystem::RemoveUnit(ITargettable* unitToRemove, TeamIndex teamToRemove) {
    if (teamToRemove != TeamIndex::Enemy && teamToRemove != TeamIndex::Player) return;
    TargettableList& side = teamToRemove == TeamIndex::Enemy ? _enemyUnits : _playerUnits;
    // Matching by address removes every entry of the participant; one that is not on the side is
    // no error.
    std::erase_if(side,
                  [unitToRemove](const engine::Handle<ITargettable>& unit) { return unit.get() == unitToRemove; });
    // The state check keeps the result single: if the other side also empties after the deciding
    // removal, no second reward or panel follows.
    if (!side.empty() || _currentBattelState == BattleState::Finished) return;
    // Set before the outcome is handled, so that a removal set off by the winners' change of state
    // cannot decide the battle again.
    _currentBattelState = BattleState::Finished;
    if (teamToRemove == TeamIndex::Enemy) TurnOnPlayerVictory();
    else TurnOnPlayerFail();
}

// Added up as reported, so the sum can pass the total health; CalculateMoneyOnLevelEnd clamps the
// ratio.
void BattleControllerSystem::DetectDamageOnEmemy(int damage) { _dealedDamageOnEnemy += damage; }

// Raises the total that a lost battle's damage is measured against, beyond the health Init has
// summed.
void BattleControllerSystem::AddEnemyHealthAmount(int enemyHealth) { _totalEnemyHealth += enemyHealth; }

template <class TState>
void BattleControllerSystem::ForceAllPlayerUnitsToState() {
    // By index, because entering a state may remove participants while the loop runs.
    for (std::size_t i = 0; i < _playerUnits.size(); ++i)
        if (ITargettable* unit = _playerUnits[i].get()) unit->EnterToState<TState>();
}

template <class TState>
void BattleControllerSystem::ForceAllEnemyUnitsToState() {
    for (std::size_t i = 0; i < _enemyUnits.size(); ++i)
        if (ITargettable* unit = _enemyUnits[i].get()) unit->EnterToState<TState>();
}

void BattleControllerSystem::TurnOnPlayerVictory() {
    // Taken before the passed levels are counted.
    const int reward = _costGradesCalculationSystem ? _costGradesCalculationSystem->GetMoneyForCurrentLevel() : 0;
    // The amount is handed over now, ahead of the routine that shows the panel.
    if (IBattleUI* ui = UI()) ui->SetWinMoneyFillingAmount(reward);
    {
        engine::PrefsStore& prefs = engine::prefs();
        // The level counted, the next one and the reward kept for the panel,
        // all or none: a crash in between must not skip a level uncounted
        // nor lose its reward.
        auto transaction = prefs.transaction();
        prefs.setInt(PrefsContainer::LEVELS_PASSED_AMOUNT, prefs.getInt(PrefsContainer::LEVELS_PASSED_AMOUNT) + 1);
        prefs.setInt(PrefsContainer::LAST_LEVEL, _levelsLoadingSystem->GetNextLevelID());
        MoneySystem::KeepLevelReward(reward);
        transaction.commit();
    }
    // Started after the commit, so the stored progress does not depend on the wait running to its
    // end.
    _coroutineSystem->StartCoroutine(TurningOnWinPanel());
}

void BattleControllerSystem::TurnOnPlayerFail() {
    // A loss leaves the passed levels and the last level untouched; only the partial reward is
    // kept.
    const int reward = CalculateMoneyOnLevelEnd();
    if (IBattleUI* ui = UI()) ui->SetLoseMoneyFillingAmount(reward);
    MoneySystem::KeepLevelReward(reward);
    _coroutineSystem->StartCoroutine(TurningOnFailPanel());
}

// Runs on the persistent routine runner, so the system is there throughout;
// the level's camera and interface are looked at again after the wait.
engine::Routine BattleControllerSystem::TurningOnWinPanel() {
    if (IBattleUI* ui = UI()) ui->EnablePanel(UIPanelType::None);
    ForceAllPlayerUnitsToState<PlayerUnitVictoryState>();
    // An empty std::function throws when called, so a flow that hands over no callback is passed
    // by.
    if (_gameStateMachine.EnterWinState) _gameStateMachine.EnterWinState();
    co_await engine::wait::seconds(RESULT_PANEL_DELAY);
    if (CameraMovement* camera = _cameraMovement.get()) camera->PlayConfettiParticle();
    if (IBattleUI* ui = UI()) ui->EnablePanel(UIPanelType::Win);
}

engine::Routine BattleControllerSystem::TurningOnFailPanel() {
    if (IBattleUI* ui = UI()) ui->EnablePanel(UIPanelType::None);
    // The victory state serves the enemies too when they win, despite its name.
    ForceAllEnemyUnitsToState<PlayerUnitVictoryState>();
    if (_gameStateMachine.EnterFailState) _gameStateMachine.EnterFailState();
    co_await engine::wait::seconds(RESULT_PANEL_DELAY);
    if (IBattleUI* ui = UI()) ui->EnablePanel(UIPanelType::Failed);
}

int BattleControllerSystem::CalculateMoneyOnLevelEnd() const {
    const int money = _costGradesCalculationSystem ? _costGradesCalculationSystem->GetMoneyForCurrentLevel() : 0;
    // The casts prevent an integer division, the zero test covers a level without enemy health,
    // and the clamp keeps a loss from paying more than a win. With 300 of 1200 health dealt and
    // 250 at stake, the fraction is 0.25 and 62.5 is cut to 62.
    const float fraction =
        _totalEnemyHealth == 0
            ? 0.f
            : std::clamp(static_cast<float>(_dealedDamageOnEnemy) / static_cast<float>(_totalEnemyHealth), 0.f, 1.f);
    return static_cast<int>(fraction * static_cast<float>(money));
}

// The raw pointer keeps its old address after the scene object is destroyed, so the handle is
// asked first. An interface that is no engine object has no handle to ask and is returned as it
// is. Callers must expect null.
IBattleUI* BattleControllerSystem::UI() const { return _uiRootIsSceneObject && !_uiRootObject ? nullptr : _uiRoot; }

}  // namespace game
