/*
 * Sizes a canvas for the screen and walks its tree depth first, laying out each element before
 * visiting it. traverse() sets up the root frame in canvas units; walk() hands each child its
 * parent's frame and the accumulated group state. That state is passed by value, so one branch
 * never affects its siblings.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

namespace engine {

ENGINE_REGISTER(Canvas)

void Canvas::describe(Fields<Canvas>& f) {
    f.base<Component>();
    f.add("referenceResolution", &Canvas::referenceResolution, "the layout size in canvas units");
    f.add("matchWidthOrHeight", &Canvas::matchWidthOrHeight, "0 matches the width, 1 the height");
    f.add("sortOrder", &Canvas::sortOrder, "canvases with a higher order draw on top");
}

Canvas::~Canvas() { detail::LiveList<Canvas>::leave(liveSlot_); }
void Canvas::onEnable() { detail::LiveList<Canvas>::join(this, liveSlot_); }
void Canvas::onDisable() { detail::LiveList<Canvas>::leave(liveSlot_); }

float Canvas::scaleFactor(glm::ivec2 screenSize) const {
    // An empty screen or reference size would put zero into the divisions and logarithms below.
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
    const float w = std::log2(static_cast<float>(screenSize.x) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(screenSize.y) / referenceResolution.y);
    // Blending logarithms treats doubling and halving as equal opposites. A 2160x1920 screen
    // against 1080x1920 gives w = 1 and h = 0, so a match of 0.5 yields a scale of about 1.41.
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

namespace {

struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksTouches = true;
};

// `root` is the canvas object: it fills the screen whatever its own layout says.
void walk(Object& object, const UiRect& parentRect, const glm::mat3& parentToScreen, GroupState group, bool root,
          const std::function<void(const UiNode&)>& visit) {
    // Skips the whole subtree, whose RectTransforms keep the frames computed earlier.
    if (!object.activeInHierarchy()) return;
    for (const CanvasGroup* g : object.getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Resets before this group's own values apply: alpha 0.8 under a parent of 0.5 gives 0.8
        // here instead of 0.4.
        if (g->ignoreParentGroups) group = {};
        group.alpha *= g->alpha;
        group.interactable = group.interactable && g->interactable;
        group.blocksTouches = group.blocksTouches && g->blocksTouches;
    }
    const UiRect* rect = &parentRect;
    const glm::mat3* toScreen = &parentToScreen;
    // An object without a RectTransform shares its parent's frame.
    if (RectTransform* rt = object.getComponent<RectTransform>()) {
        if (root) {
            rt->setComputed(parentRect, parentToScreen);
        } else {
            const Button* button = object.getComponent<Button>();
            rt->layout(parentRect, parentToScreen, button ? button->visualScale() : 1.f);
        }
        rect = &rt->rect();
        toScreen = &rt->localToScreen();
    }
    // The node holds references, some to locals of traverse(), so a visitor must copy what it
    // wants to keep.
    visit(UiNode{object, *rect, *toScreen, group.alpha, group.interactable, group.blocksTouches});
    for (const auto& child : object.children()) walk(*child, *rect, *toScreen, group, false, visit);
}

}  // namespace

void Canvas::traverse(glm::ivec2 screenSize, const std::function<void(const UiNode&)>& visit) const {
    const float s = scaleFactor(screenSize);
    // Size in canvas units: a 2160x3840 screen at scale 2 becomes 1080x1920, and `toScreen`
    // multiplies it back.
    const UiRect screenRect{{0.f, 0.f}, glm::vec2(screenSize) / s};
    const glm::mat3 toScreen(glm::vec3(s, 0.f, 0.f), glm::vec3(0.f, s, 0.f), glm::vec3(0.f, 0.f, 1.f));
    walk(object(), screenRect, toScreen, GroupState{}, true, visit);
}

}  // namespace engine
