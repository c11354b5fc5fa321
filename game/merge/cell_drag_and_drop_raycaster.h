#pragma once
// Finds what lies under the finger during the board phase: the cell or the
// destroy place (on the raycast layers) and the point on the drag surface
// (its own layer) that a dragged squad follows. Rays start at the level's
// camera and pass through the pointer's screen position. A drag never starts
// under an interface element.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/physics/physics_world.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

namespace game {

class Cell;

class CellDragAndDropRaycaster {
public:
    // Without a camera the rays start at the engine's main camera.
    CellDragAndDropRaycaster(engine::Camera* mainCamera, engine::LayerMask raycastMask,
                             engine::LayerMask dragRaycastingMap);

    bool IsDragging() const { return _isDragging; }

    // The scene object hit under the pointer on the cell and destroy-place
    // layers, or null.
    engine::Object* GetObjectUnderPointer() const;
    // Both return the cell under the pointer, or null; a press on an
    // interface element starts nothing, so StartDrag returns null there.
    Cell* StartDrag();
    Cell* StopDrag();
    // The pointer's point on the drag surface, or the world origin when the
    // ray misses it.
    glm::vec3 GetFingerPointInWorld() const;

private:
    std::optional<engine::RaycastHit> Cast(engine::LayerMask mask) const;
    Cell* CellUnderPointer() const;
    bool IsPointerOverInterface() const;

    bool _isDragging = false;
    engine::LayerMask _raycastMask;
    engine::LayerMask _dragRaycastingMap;
    engine::Handle<engine::Camera> _mainCamera;
};

}  // namespace game
