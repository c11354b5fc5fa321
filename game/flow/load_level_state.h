#pragma once
// Loads a level scene and wires its objects in a fixed order, then enters
// the board phase. The flow waits here, unticked, until the scene is loaded.
// The level's plain objects (the target finder, the projectiles factory, the
// units factory) are made here, belong to the level and are replaced on the
// next load.
#include <memory>

#include "engine/core/handle.h"
#include "game/core/i_payload_state.h"
#include "game/flow/game_assets.h"
#include "game/types/level_load_type.h"

namespace game {

class AbilityData;
class AbilityRaycaster;
class AbilityTimer;
class AudioSystem;
class BattleControllerSystem;
class CameraMovement;
class CostGradesCalculationSystem;
class Curtain;
class ICoroutineSystem;
class IStateMachine;
class LevelsLoadingSystem;
class MoneySystem;
class ProjectilesFactory;
class RocketAbility;
class TargetFinder;
class TimeScaleSystem;
class UICellsMediatorSystem;
class UIRoot;
class UnitsFactory;
class UnitsSavingSystem;
class VibrationSystem;

class LoadLevelState final : public IPayloadState<LevelLoadType> {
public:
    struct Collaborators {
        IStateMachine& stateMachine;
        LevelsLoadingSystem& levelsLoadingSystem;
        VibrationSystem& vibrationSystem;
        GameAssets assets;
        MoneySystem& moneySystem;
        ICoroutineSystem& coroutineSystem;
        TimeScaleSystem& timeScaleSystem;
        UnitsSavingSystem& unitsSavingSystem;
        BattleControllerSystem& battleControllerSystem;
        engine::Handle<Curtain> curtain;
        CostGradesCalculationSystem& costGradesCalculationSystem;
        AudioSystem& audioSystem;
        UICellsMediatorSystem& uiCellsMediatorSystem;
    };

    explicit LoadLevelState(Collaborators collaborators);
    ~LoadLevelState() override;

    void Enter(LevelLoadType loadType) override;
    void Exit() override {}

private:
    void InitLevel();
    // The rocket strike of the level: its stock on the battle panel's view,
    // taps read through the rig's camera. Null without a config.
    AbilityData* InitRocketAbility(UIRoot* uiRoot, CameraMovement* cameraMovement);

    Collaborators _c;
    std::unique_ptr<TargetFinder> _targetFinder;
    std::unique_ptr<ProjectilesFactory> _projectilesFactory;
    std::unique_ptr<UnitsFactory> _unitsFactory;
    std::unique_ptr<RocketAbility> _rocketAbility;
    std::unique_ptr<AbilityTimer> _abilityTimer;
    std::unique_ptr<AbilityRaycaster> _abilityRaycaster;
    std::unique_ptr<AbilityData> _abilityData;
};

}  // namespace game
