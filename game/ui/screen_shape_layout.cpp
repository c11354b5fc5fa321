/*
 * Switches an interface element between two poses as the screen changes shape. The portrait pose
 * is whatever the rect holds when awake runs, while the landscape one comes from a described
 * field. Each update works out the shape again but writes the rect only when it differs from the
 * one last applied, so changes made to the rect in between are kept until the next switch.
 */
#include "game/ui/screen_shape_layout.h"

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace game {

ENGINE_REGISTER(ScreenShapeLayout)

namespace {

using RectPose = ScreenShapeLayout::RectPose;

RectPose PoseOf(const engine::RectTransform& rect) {
    // The values go in by position. Position and scale are both vec2, so swapping them would still
    // compile.
    return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.size, rect.position, rect.scale};
}

void SetPose(engine::RectTransform& rect, const RectPose& pose) {
    rect.anchorMin = pose.anchorMin;
    rect.anchorMax = pose.anchorMax;
    rect.pivot = pose.pivot;
    rect.size = pose.size;
    rect.position = pose.position;
    rect.scale = pose.scale;
}

// The screen the interface is laid out for: the one input is read from, or,
// without an input module, the one the main camera draws to.
glm::ivec2 ScreenSize() {
    if (const engine::Input* input = engine::Engine::current().module<engine::Input>()) return input->screenSize();
    if (const engine::Camera* camera = engine::Camera::main()) return camera->pixelSize();
    // A zero size makes ApplyForScreen leave the rect alone.
    return {0, 0};
}

}  // namespace

void ScreenShapeLayout::RectPose::describe(engine::StructFields<RectPose>& f) {
    f.add("anchorMin", &RectPose::anchorMin, "lower-left anchor, shares of the parent")
        .add("anchorMax", &RectPose::anchorMax, "upper-right anchor, shares of the parent")
        .add("pivot", &RectPose::pivot, "the element's own origin, shares of its size")
        .add("size", &RectPose::size, "added to the anchored span")
        .add("position", &RectPose::position, "the pivot's offset from its anchor point")
        .add("scale", &RectPose::scale, "scale of the element and everything under it");
}

void ScreenShapeLayout::describe(engine::Fields<ScreenShapeLayout>& f) {
    f.base<engine::Component>();
    f.add("_landscape", &ScreenShapeLayout::_landscape, "the pose on landscape screens")
        .add("_landscapeFromAspect", &ScreenShapeLayout::_landscapeFromAspect,
             "width over height from which a screen counts as landscape");
}

// Multiplying avoids a division by the height. The limit itself counts as landscape: with a factor
// of 1, 1000x1000 is landscape and 999x1000 is not.
bool ScreenShapeLayout::IsLandscape(glm::ivec2 screenSize, float landscapeFromAspect) {
    return screenSize.y > 0 &&
           static_cast<float>(screenSize.x) >= landscapeFromAspect * static_cast<float>(screenSize.y);
}

void ScreenShapeLayout::awake() {
    // Has to come before ApplyForScreen, which may overwrite the rect with the landscape pose.
    if (const auto* rect = object().getComponent<engine::RectTransform>()) _portrait = PoseOf(*rect);
    ApplyForScreen();
}

void ScreenShapeLayout::update() { ApplyForScreen(); }

void ScreenShapeLayout::ApplyForScreen() {
    const glm::ivec2 screen = ScreenSize();
    auto* rect = object().getComponent<engine::RectTransform>();
    // Returning before _appliedShape is set means the first update with a usable size still
    // applies the pose.
    if (!rect || screen.x <= 0 || screen.y <= 0) return;
    const int shape = IsLandscape(screen, _landscapeFromAspect) ? 1 : 0;
    if (shape == _appliedShape) return;
    _appliedShape = shape;
    SetPose(*rect, shape == 1 ? _landscape : _portrait);
}

}  // namespace game
