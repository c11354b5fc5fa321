#pragma once
// The 2D layout of an interface element, kept beside the object's 3D
// Transform. Coordinates are canvas units with y up; the element's own frame
// has its origin at the pivot.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/object.h"

namespace engine {

// An axis-aligned rectangle in some element's local frame.
struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform : public Component {
    ENGINE_REFLECTED(RectTransform)
public:
    // Anchors are fractions of the parent rectangle; equal anchors pin a
    // point, different ones stretch the element with the parent.
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // Added to the anchored span: the full size when the anchors coincide.
    glm::vec2 size{100.f, 100.f};
    // The pivot's offset from its anchor reference point.
    glm::vec2 position{0.f, 0.f};
    glm::vec2 scale{1.f, 1.f};
    float rotation = 0.f;  // degrees, counter-clockwise

    static void describe(Fields<RectTransform>& f);

    // The rectangle and frame this element had at the last layout (the
    // canvas lays out every frame and on every hit test).
    const UiRect& rect() const { return rect_; }
    const glm::mat3& localToScreen() const { return localToScreen_; }
    // The rectangle's corners in screen pixels: bottom-left, bottom-right, top-right, top-left.
    void screenCorners(glm::vec2 out[4]) const;
    bool containsScreenPoint(glm::vec2 screenPoint) const;

    // Places this element inside `parentRect` (parent local frame) and
    // returns its frame in screen pixels. `visualScale` is a runtime factor
    // (a pressed button) that leaves the authored scale alone.
    const glm::mat3& layout(const UiRect& parentRect, const glm::mat3& parentToScreen, float visualScale = 1.f);
    // Sets the computed frame directly (a canvas root filling the screen).
    void setComputed(const UiRect& rect, const glm::mat3& localToScreen);

private:
    UiRect rect_;
    glm::mat3 localToScreen_{1.f};
};

}  // namespace engine
