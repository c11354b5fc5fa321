#pragma once
// An enemy participant that is a building (a free-standing tower, the
// fortress) rather than a soldier: the battle controller finds it among the
// children of the level's "EnemiesContainer", sets it up for the battle with
// the level's collaborators, and puts it into the enemy list. The building's
// component implements ITargettable as well; it passes state requests on to
// the soldiers standing on it and ticks them.
namespace game {

class BattleControllerSystem;
class CameraMovement;
class IBattleUI;
class ICoroutineSystem;
class ISoundEffects;
class ProjectilesFactory;
class TargetFinder;
class VibrationSystem;

struct EnemyBuildingCollaborators {
    TargetFinder* targetFinder = nullptr;
    ICoroutineSystem* coroutineSystem = nullptr;
    ProjectilesFactory* projectilesFactory = nullptr;
    BattleControllerSystem* battleController = nullptr;
    CameraMovement* cameraMovement = nullptr;
    IBattleUI* uiRoot = nullptr;
    VibrationSystem* vibrationSystem = nullptr;
    ISoundEffects* sounds = nullptr;  // the fall's sound; none: it falls silently
};

class IEnemyBuilding {
public:
    virtual ~IEnemyBuilding() = default;
    // Once per level, when the level is set up, before the battle starts.
    virtual void InitForBattle(const EnemyBuildingCollaborators& collaborators) = 0;
};

}  // namespace game
