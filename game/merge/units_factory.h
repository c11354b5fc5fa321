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

class VibrationSystem;

class UnitsFactory {
public:
    UnitsFactory(std::shared_ptr<const UnitsContainer> unitsContainer, engine::Camera* camera,
                 VibrationSystem* vibrationSystem);

    // A squad at the template's own position, or moved to `position`. Null,
    // with a warning, when the catalogue has no usable template.
    UnitContainer* CreateUnit(UnitType type, int grade);
    UnitContainer* CreateUnit(UnitType type, int grade, const glm::vec3& position);

private:
    UnitContainer* InstantiateUnit(UnitType type, int grade);

    std::shared_ptr<const UnitsContainer> _unitsContainer;
    engine::Handle<engine::Camera> _camera;
    VibrationSystem* _vibrationSystem;
};

}  // namespace game
