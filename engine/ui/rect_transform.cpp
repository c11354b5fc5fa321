/*
 * Turns anchors, pivot, size and offset into a rectangle in the element's own frame and a matrix
 * from that frame to screen pixels. layout() needs the parent's rectangle and matrix, so parents
 * are laid out before their children. Corners and hit tests read the stored result and are only as
 * current as the last layout() or setComputed().
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include <glm/mat3x3.hpp>

namespace engine {

ENGINE_REGISTER(RectTransform)

void RectTransform::describe(Fields<RectTransform>& f) {
    f.base<Component>();
    f.add("anchorMin", &RectTransform::anchorMin, "lower-left anchor as a fraction of the parent rectangle");
    f.add("anchorMax", &RectTransform::anchorMax, "upper-right anchor as a fraction of the parent rectangle");
    f.add("pivot", &RectTransform::pivot, "the point of the element that is placed, as a fraction of its size");
    f.add("size", &RectTransform::size, "size in canvas units, added to the span between the anchors");
    f.add("position", &RectTransform::position, "offset of the pivot from its anchor point, canvas units");
    f.add("scale", &RectTransform::scale, "scale about the pivot");
    f.add("rotation", &RectTransform::rotation, "rotation about the pivot in degrees, counter-clockwise");
}

const glm::mat3& RectTransform::layout(const UiRect& parentRect, const glm::mat3& parentToScreen, float visualScale) {
    const glm::vec2 span = (anchorMax - anchorMin) * parentRect.size;
    const glm::vec2 ownSize = span + size;
    // The pivot is the origin: a 100 by 40 element with pivot (0.5, 0) gets min (-50, 0).
    rect_ = {-pivot * ownSize, ownSize};

    // The pivot also picks the point between the anchors: with anchors 0 and 1, pivot 0.5 and a
    // parent 200 wide starting at -100, x is 0.
    const glm::vec2 reference = parentRect.min + parentRect.size * (anchorMin + (anchorMax - anchorMin) * pivot);
    const glm::vec2 origin = reference + position;
    const float radians = glm::radians(rotation);
    const float c = std::cos(radians), s = std::sin(radians);
    const glm::vec2 sc = scale * visualScale;
    // Columns: rotated and scaled axes, then the translation.
    const glm::mat3 local(glm::vec3(c * sc.x, s * sc.x, 0.f), glm::vec3(-s * sc.y, c * sc.y, 0.f),
                          glm::vec3(origin, 1.f));
    // The parent's matrix applies last, so its rotation and scale, visualScale included, carry
    // down.
    localToScreen_ = parentToScreen * local;
    return localToScreen_;
}

void RectTransform::setComputed(const UiRect& rect, const glm::mat3& localToScreen) {
    rect_ = rect;
    localToScreen_ = localToScreen;
}

void RectTransform::screenCorners(glm::vec2 out[4]) const {
    const glm::vec2 lo = rect_.min, hi = rect_.max();
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(localToScreen_ * glm::vec3(local[i], 1.f));
}

bool RectTransform::containsScreenPoint(glm::vec2 screenPoint) const {
    const float det = glm::determinant(localToScreen_);
    if (std::abs(det) < 1e-12f) return false;  // scaled to nothing
    // In the local frame the rectangle is axis-aligned however the element is rotated.
    const glm::vec2 local(glm::inverse(localToScreen_) * glm::vec3(screenPoint, 1.f));
    return rect_.contains(local);
}

}  // namespace engine
