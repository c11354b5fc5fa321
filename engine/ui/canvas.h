#pragma once
// The root of an interface tree: scales a reference resolution onto the
// screen and walks its elements in draw order.
#include <functional>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/live_list.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// One element as the walk sees it, with the canvas groups above it applied.
struct UiNode {
    Object& object;
    const UiRect& rect;         // in the element's local frame
    const glm::mat3& toScreen;  // local frame to screen pixels
    float alpha;                // product of the canvas groups' alpha
    bool interactable;
    bool blocksTouches;
};

class Canvas : public Component {
    ENGINE_REFLECTED(Canvas)
public:
    glm::vec2 referenceResolution{1080.f, 1920.f};
    // 0 keeps the reference width on screen, 1 the reference height; values
    // between blend the two logarithmically.
    float matchWidthOrHeight = 0.f;
    int sortOrder = 0;  // higher canvases draw above and are hit first

    static void describe(Fields<Canvas>& f);
    ~Canvas() override;
    // Every enabled, active one, nested or not, in no particular order.
    static const std::vector<Canvas*>& all() { return detail::LiveList<Canvas>::items(); }

    // Screen pixels per canvas unit for a screen of this size.
    float scaleFactor(glm::ivec2 screenSize) const;

    // Lays the tree out for `screenSize` and calls `visit` for every active
    // object below the canvas (the canvas object first), parents before
    // children, siblings in order: the draw order.
    void traverse(glm::ivec2 screenSize, const std::function<void(const UiNode&)>& visit) const;
    // Only lays the tree out, so every RectTransform reports its current frame.
    void layout(glm::ivec2 screenSize) const {
        traverse(screenSize, [](const UiNode&) {});
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::LiveList<Canvas>;
    std::size_t liveSlot_ = detail::LiveList<Canvas>::kNone;
};

}  // namespace engine
