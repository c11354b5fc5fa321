#include "game/camera/board_framing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/trigonometric.hpp>

namespace game {

namespace {

// Corner k seen from the reference point, on one screen axis: its offset
// along that axis and its depth. It projects inside [lo, hi] (device
// coordinates, -1..1) from a camera moved by `shift` along the axis and by
// `advance` along the view when
//     offset - hi * t * (depth - advance) <= shift <= offset - lo * t * (depth - advance),
// t being the tangent of half the lens's angle on that axis.
struct AxisFit {
    float lowest = std::numeric_limits<float>::lowest();  // of the left-hand sides
    float highest = std::numeric_limits<float>::max();    // of the right-hand sides
};

constexpr std::size_t CORNERS = 8;

struct Projected {
    std::array<float, CORNERS> offset{};
    std::array<float, CORNERS> depth{};
};

// The shift interval at `advance`; empty when lowest > highest.
AxisFit ShiftRange(const Projected& p, float t, float lo, float hi, float advance) {
    AxisFit fit;
    for (std::size_t k = 0; k < CORNERS; ++k) {
        const float d = p.depth[k] - advance;
        fit.lowest = std::max(fit.lowest, p.offset[k] - hi * t * d);
        fit.highest = std::min(fit.highest, p.offset[k] - lo * t * d);
    }
    return fit;
}

// Each unit the camera moves forward narrows the shift interval all corners
// share by (hi - lo) * t, so they share a point up to this advance.
float FarthestAdvance(const Projected& p, float t, float lo, float hi) {
    const AxisFit atReference = ShiftRange(p, t, lo, hi, 0.f);
    return (atReference.highest - atReference.lowest) / ((hi - lo) * t);
}

}  // namespace

glm::vec3 FramingPosition(const FramingLens& lens, const glm::vec3& boxMin, const glm::vec3& boxMax,
                          const ScreenShare& viewport, const glm::vec3& reference) {
    const glm::vec2 lo = viewport.min * 2.f - 1.f, hi = viewport.max * 2.f - 1.f;
    if (!(hi.x > lo.x && hi.y > lo.y) || !(lens.aspect > 0.f)) return reference;
    const glm::vec3 right = lens.rotation * glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 up = lens.rotation * glm::vec3(0.f, 1.f, 0.f);
    const glm::vec3 forward = lens.rotation * glm::vec3(0.f, 0.f, 1.f);
    const float ty = std::tan(glm::radians(lens.verticalFieldOfView) * 0.5f);
    const float tx = ty * lens.aspect;

    Projected across, along;
    float nearestDepth = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k < CORNERS; ++k) {
        const glm::vec3 corner((k & 1) ? boxMax.x : boxMin.x, (k & 2) ? boxMax.y : boxMin.y,
                               (k & 4) ? boxMax.z : boxMin.z);
        const glm::vec3 seen = corner - reference;
        across.offset[k] = glm::dot(seen, right);
        along.offset[k] = glm::dot(seen, up);
        across.depth[k] = along.depth[k] = glm::dot(seen, forward);
        nearestDepth = std::min(nearestDepth, across.depth[k]);
    }
    const float advance = std::min({FarthestAdvance(across, tx, lo.x, hi.x), FarthestAdvance(along, ty, lo.y, hi.y),
                                    nearestDepth - 2.f * lens.nearClip});
    const AxisFit x = ShiftRange(across, tx, lo.x, hi.x, advance);
    const AxisFit y = ShiftRange(along, ty, lo.y, hi.y, advance);
    return reference + right * ((x.lowest + x.highest) * 0.5f) + up * ((y.lowest + y.highest) * 0.5f) +
           forward * advance;
}

}  // namespace game
