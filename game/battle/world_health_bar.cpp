/*
 * Draws a fraction by scaling the fill object and sliding it, both worked out from a full pose
 * that Init captures. Until that capture SetFillAmount only stores the number, so Init has to come
 * first for the bar to move.
 */
#include "game/battle/world_health_bar.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace game {

void WorldHealthBar::describe(engine::Fields<WorldHealthBar>& f) {
    f.add("_fillSlider", &WorldHealthBar::_fillSlider, "the fill, stretched along its local x by the health fraction")
        .add("_rotatePanel", &WorldHealthBar::_rotatePanel, "the panel turned to face the camera");
}

void WorldHealthBar::Init(const engine::Camera* camera) {
    // Captured only once: a second Init on a half-drained bar would otherwise take the shrunken
    // pose for the full one.
    if (engine::Object* fill = _fillSlider.get(); fill && !_hasFullPose) {
        _fullScale = fill->transform().localScale();
        _fullPosition = fill->transform().localPosition();
        _hasFullPose = true;
    }
    SetFillAmount(1.f);
    FaceCamera(camera);
}

void WorldHealthBar::FaceCamera(const engine::Camera* camera) {
    if (engine::Object* panel = _rotatePanel.get(); panel && camera)
        panel->transform().setForward(camera->transform().forward());
}

void WorldHealthBar::SetFillAmount(float value) {
    _fillAmount = value;
    engine::Object* fill = _fillSlider.get();
    if (!fill || !_hasFullPose) return;
    const float shown = std::clamp(value, 0.f, 1.f);
    // Shrinks towards the bar's left end, which stays where it was.
    glm::vec3 scale = _fullScale;
    scale.x *= shown;
    glm::vec3 position = _fullPosition;
    // With a full x scale of 2 and a value of 0.25 the scale drops to 0.5 and the fill moves by
    // 0.75, half of the lost 1.5.
    position.x -= _fullScale.x * (1.f - shown) * 0.5f;
    fill->transform().setLocalScale(scale);
    fill->transform().setLocalPosition(position);
}

ENGINE_REGISTER(WorldHealthBar)

}  // namespace game
