/*
 * Answers what the pointer is over by casting a ray at the moment of the call; no hit is stored.
 * The cell queries and the drag point share Cast and differ only in the layer mask. StartDrag and
 * StopDrag also switch the dragging flag, but the caller has to remember the cell they return.
 */
#include "game/merge/cell_drag_and_drop_raycaster.h"

#include "engine/platform/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_raycaster.h"
#include "game/merge/cell.h"

namespace game {

CellDragAndDropRaycaster::CellDragAndDropRaycaster(engine::Camera* mainCamera, engine::LayerMask raycastMask,
                                                   engine::LayerMask dragRaycastingMap)
    : _raycastMask(raycastMask), _dragRaycastingMap(dragRaycastingMap), _mainCamera(mainCamera) {}

// A missing physics world, input module or camera gives the same empty result as a ray that hits
// nothing.
std::optional<engine::RaycastHit> CellDragAndDropRaycaster::Cast(engine::LayerMask mask) const {
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    const engine::Input* input = engine::Engine::current().module<engine::Input>();
    const engine::Camera* camera = _mainCamera ? _mainCamera.get() : engine::Camera::main();
    if (!world || !input || !camera) return std::nullopt;
    return world->raycast(camera->screenPointToRay(input->pointerPosition()), engine::PhysicsWorld::kUnlimited, mask);
}

engine::Object* CellDragAndDropRaycaster::GetObjectUnderPointer() const {
    const auto hit = Cast(_raycastMask);
    return hit ? hit->object : nullptr;
}

// Null also when the ray hits an object without a Cell component.
Cell* CellDragAndDropRaycaster::CellUnderPointer() const {
    engine::Object* object = GetObjectUnderPointer();
    return object ? object->getComponent<Cell>() : nullptr;
}

bool CellDragAndDropRaycaster::IsPointerOverInterface() const {
    const engine::Input* input = engine::Engine::current().module<engine::Input>();
    return input && engine::UiRaycaster::isOverUi(input->pointerPosition(), input->screenSize());
}

Cell* CellDragAndDropRaycaster::StartDrag() {
    // A press on a button or panel belongs to the interface, never to the
    // squad that may stand behind it.
    if (IsPointerOverInterface()) return nullptr;
    // Set even if no cell is hit, so IsDragging() can be true after a null return.
    _isDragging = true;
    return CellUnderPointer();
}

// Makes no interface check, so a release over a panel still finds the cell behind it.
Cell* CellDragAndDropRaycaster::StopDrag() {
    _isDragging = false;
    return CellUnderPointer();
}

glm::vec3 CellDragAndDropRaycaster::GetFingerPointInWorld() const {
    const auto hit = Cast(_dragRaycastingMap);
    return hit ? hit->point : glm::vec3(0.f);
}

}  // namespace game
