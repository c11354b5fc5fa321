#include "game/ui/field_viewport.h"

#include <glm/common.hpp>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_movement.h"

namespace game {

ENGINE_REGISTER(FieldViewport)

void FieldViewport::describe(engine::Fields<FieldViewport>& f) { f.base<engine::Component>(); }

void FieldViewport::Init(engine::Handle<CameraMovement> cameraMovement) { _cameraMovement = cameraMovement; }

void FieldViewport::update() {
    CameraMovement* rig = _cameraMovement.get();
    const engine::Camera* camera = rig ? rig->Camera() : nullptr;
    const auto* rect = object().getComponent<engine::RectTransform>();
    const engine::Canvas* canvas = object().getComponentInParent<engine::Canvas>();
    if (!camera || !rect || !canvas) return;
    const glm::vec2 screen(camera->pixelSize());
    if (screen.x <= 0.f || screen.y <= 0.f) return;
    // Laid out for the camera's screen, which the interface shares; the
    // frame's own layout may have run for another size or not at all.
    canvas->layout(camera->pixelSize());
    glm::vec2 corners[4];
    rect->screenCorners(corners);
    ScreenShare viewport{corners[0] / screen, corners[0] / screen};
    for (const glm::vec2& corner : corners) {
        viewport.min = glm::min(viewport.min, corner / screen);
        viewport.max = glm::max(viewport.max, corner / screen);
    }
    rig->FrameBoard(viewport);
}

}  // namespace game
