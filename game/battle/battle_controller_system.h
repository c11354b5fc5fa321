#pragma once
// The automatic battle of a level. When the level is set up it collects and
// prepares the enemy participants (the children of the level's
// "EnemiesContainer") and the zones; when the battle starts it takes the
// player's unit bodies, sends them marching, then ticks every participant
// each frame and moves the camera with the army. The battle ends, exactly
// once, when one side has no participants left: the winners celebrate, a
// victory records the level as passed, the flow enters its result state and
// the result panel shows 3 s of game time later.
//
// A game-wide system: made once at start-up, re-initialised for every level.
// Participants are scene components, held by handle; the level's target
// finder reads the two lists by reference, so a participant removed here is
// at once out of every search.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/battle/i_targettable.h"
#include "game/battle/team_index.h"
#include "game/core/i_system.h"

namespace game {

class CameraMovement;
class CostGradesCalculationSystem;
class IBattleAbility;
class IBattleUI;
class ICoroutineSystem;
class LevelsLoadingSystem;
class ProjectilesFactory;
class TargetFinder;
class UnitController;
class VibrationSystem;

class BattleControllerSystem final : public ISystem {
public:
    static inline const std::string ENEMIES_CONTAINER_TAG = "EnemiesContainer";
    // Game seconds from the deciding death to the result panel.
    static constexpr float RESULT_PANEL_DELAY = 3.f;
    // Every unit marches this far along +z from where it stands.
    static constexpr float END_POINT_DISTANCE = 100.f;

    enum class BattleState { None = 0, Battling = 1, Finished = 2 };

    // How the battle moves the game flow on; the flow hands them over.
    struct ResultStates {
        std::function<void()> EnterWinState;
        std::function<void()> EnterFailState;
    };

    // Once per loaded level, before the squads are made. Prepares the
    // enemies; projectilesFactory and vibrationSystem are only handed on to
    // them. Any pointer but coroutineSystem and levelsLoadingSystem may be
    // null (a level without camera, interface or ability).
    void Init(CameraMovement* cameraMovement, TargetFinder* targetFinder, IBattleUI* uiRoot,
              ICoroutineSystem* coroutineSystem, ProjectilesFactory* projectilesFactory, IBattleAbility* ability,
              CostGradesCalculationSystem* costGradesCalculationSystem, VibrationSystem* vibrationSystem,
              ResultStates gameStateMachine, LevelsLoadingSystem* levelsLoadingSystem);
    // The unit bodies of the player's squads, squad by squad in board order.
    void StartBattle(const std::vector<UnitController*>& playerBodies);
    // Every frame of the battle phase; does nothing unless the battle runs.
    void Update();
    void LateUpdate();

    // A dead participant leaves its side; the removal that empties a side
    // while the battle runs decides it.
    void RemoveUnit(ITargettable* unitToRemove, TeamIndex teamToRemove);
    // Health taken off enemy participants, for a lost battle's reward.
    void DetectDamageOnEmemy(int damage);
    void AddEnemyHealthAmount(int enemyHealth);

    BattleState CurrentBattleState() const { return _currentBattelState; }
    const TargettableList& PlayerUnits() const { return _playerUnits; }
    const TargettableList& EnemyUnits() const { return _enemyUnits; }
    int TotalEnemyHealth() const { return _totalEnemyHealth; }
    int DealedDamageOnEnemy() const { return _dealedDamageOnEnemy; }

private:
    void CollectEnemies(ProjectilesFactory* projectilesFactory, VibrationSystem* vibrationSystem);
    static glm::vec3 CalculateEndPointForUnit(glm::vec3 unitPosition);
    static void CheckUnitsListConsistent(TargettableList& unitsList);
    template <class TState>
    void ForceAllPlayerUnitsToState();
    template <class TState>
    void ForceAllEnemyUnitsToState();
    float CalculateCameraZPoint() const;
    void TurnOnPlayerVictory();
    void TurnOnPlayerFail();
    engine::Routine TurningOnWinPanel();
    engine::Routine TurningOnFailPanel();
    int CalculateMoneyOnLevelEnd() const;
    // The interface root while it exists.
    IBattleUI* UI() const;

    TargettableList _enemyUnits;
    TargettableList _playerUnits;
    engine::Handle<CameraMovement> _cameraMovement;
    TargetFinder* _targetFinder = nullptr;
    IBattleUI* _uiRoot = nullptr;
    engine::Handle<engine::Trackable> _uiRootObject;
    bool _uiRootIsSceneObject = false;
    IBattleAbility* _abilityData = nullptr;
    BattleState _currentBattelState = BattleState::None;
    ResultStates _gameStateMachine;
    ICoroutineSystem* _coroutineSystem = nullptr;
    CostGradesCalculationSystem* _costGradesCalculationSystem = nullptr;
    LevelsLoadingSystem* _levelsLoadingSystem = nullptr;
    int _totalEnemyHealth = 0;
    int _dealedDamageOnEnemy = 0;
};

}  // namespace game
