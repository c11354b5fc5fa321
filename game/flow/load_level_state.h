#pragma once
// Loads a level scene and wires its objects in a fixed order, then enters
// the board phase. The flow waits here, unticked, until the scene is loaded.
// The level's plain objects (the target finder, the projectiles factory, the
// units factory) are made here, belong to the level and are replaced on the
// next load.
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/prefab.h"
#include "game/core/i_payload_state.h"
#include "game/types/level_load_type.h"

namespace game {

class BattleControllerSystem;
class CostGradesCalculationSystem;
class Curtain;
class ICoroutineSystem;
class IStateMachine;
class LevelsLoadingSystem;
class MoneySystem;
class ProjectilesContainer;
class ProjectilesFactory;
class TargetFinder;
class TimeScaleSystem;
class UICellsMediatorSystem;
class UnitsContainer;
class UnitsFactory;
class UnitsSavingSystem;
class VibrationSystem;

class LoadLevelState final : public IPayloadState<LevelLoadType> {
public:
    struct Collaborators {
        IStateMachine& stateMachine;
        LevelsLoadingSystem& levelsLoadingSystem;
        VibrationSystem& vibrationSystem;
        std::shared_ptr<const UnitsContainer> unitsContainer;
        std::shared_ptr<ProjectilesContainer> projectilesContainer;
        std::shared_ptr<const engine::Prefab> uiRootPrefab;
        MoneySystem& moneySystem;
        ICoroutineSystem& coroutineSystem;
        TimeScaleSystem& timeScaleSystem;
        UnitsSavingSystem& unitsSavingSystem;
        BattleControllerSystem& battleControllerSystem;
        engine::Handle<Curtain> curtain;
        CostGradesCalculationSystem& costGradesCalculationSystem;
        UICellsMediatorSystem& uiCellsMediatorSystem;
    };

    explicit LoadLevelState(Collaborators collaborators);
    ~LoadLevelState() override;

    void Enter(LevelLoadType loadType) override;
    void Exit() override {}

private:
    void InitLevel();

    Collaborators _c;
    std::unique_ptr<TargetFinder> _targetFinder;
    std::unique_ptr<ProjectilesFactory> _projectilesFactory;
    std::unique_ptr<UnitsFactory> _unitsFactory;
};

}  // namespace game
