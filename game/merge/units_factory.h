#pragma once
// The one place squads are made: copies the catalogue's template for a type
// and grade and initialises its UnitContainer. One factory per level.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "game/merge/unit_container.h"
#include "game/types/units_container.h"

namespace engine {
class Camera;
}

namespace game {

class BattleControllerSystem;
class IBattleUI;
class ICoroutineSystem;
class ProjectilesFactory;
class TargetFinder;
class VibrationSystem;

class UnitsFactory {
public:
    // The collaborators every squad's bodies are set up with (Init of
    // UnitContainer); any may be null where no battle follows.
    UnitsFactory(std::shared_ptr<const UnitsContainer> unitsContainer, engine::Camera* camera,
                 TargetFinder* targetFinder, ICoroutineSystem* coroutineSystem, ProjectilesFactory* projectilesFactory,
                 BattleControllerSystem* battleController, IBattleUI* uiRoot, VibrationSystem* vibrationSystem);

    // A squad at the template's own position, or moved to `position`. Null,
    // with a warning, when the catalogue has no usable template.
    UnitContainer* CreateUnit(UnitType type, int grade);
    UnitContainer* CreateUnit(UnitType type, int grade, const glm::vec3& position);

private:
    UnitContainer* InstantiateUnit(UnitType type, int grade);

    std::shared_ptr<const UnitsContainer> _unitsContainer;
    engine::Handle<engine::Camera> _camera;
    TargetFinder* _targetFinder;
    ICoroutineSystem* _coroutineSystem;
    ProjectilesFactory* _projectilesFactory;
    BattleControllerSystem* _battleController;
    IBattleUI* _uiRoot;
    VibrationSystem* _vibrationSystem;
};

}  // namespace game
