/*
 * Keeps a list of timestamped world positions that makes up the ribbon. Each lateUpdate() first
 * drops expired points, then may lay one at the object's position; ageFraction() turns a point's
 * age into its place along the fade.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"

namespace engine {

ENGINE_REGISTER(TrailRenderer)

void TrailRenderer::describe(Fields<TrailRenderer>& f) {
    f.base<Component>();
    f.add("time", &TrailRenderer::time, "seconds a point of the ribbon lasts");
    f.add("startWidth", &TrailRenderer::startWidth, "width at the head");
    f.add("endWidth", &TrailRenderer::endWidth, "width at the tail");
    f.add("startColor", &TrailRenderer::startColor, "colour at the head");
    f.add("endColor", &TrailRenderer::endColor, "colour at the tail");
    f.add("minVertexDistance", &TrailRenderer::minVertexDistance, "distance moved before a new point is laid");
    f.add("emitting", &TrailRenderer::emitting, "whether new points are laid");
    f.add("additive", &TrailRenderer::additive, "adds light instead of covering");
}

float TrailRenderer::ageFraction(const TrailPoint& p, double now) const {
    // Avoids dividing by zero. With `time` 0.6, a point born 0.3 seconds ago gives 0.5.
    if (time <= 0.f) return 1.f;
    return std::clamp(static_cast<float>((now - p.born) / time), 0.f, 1.f);
}

void TrailRenderer::lateUpdate() {
    const double now = engineTime().time();
    // Expiry comes before the `emitting` test, so a trail that stops emitting still fades out.
    std::erase_if(points_, [&](const TrailPoint& p) { return now - p.born >= time; });
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    // Distance is measured from the last laid point, not the last frame, so slow movement adds up
    // until it reaches the threshold.
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

TrailRenderer::~TrailRenderer() { detail::LiveList<TrailRenderer>::leave(liveSlot_); }

// Leaving the list keeps the recorded points; clear() is what empties them.
void TrailRenderer::onDisable() { detail::LiveList<TrailRenderer>::leave(liveSlot_); }

void TrailRenderer::onEnable() { detail::LiveList<TrailRenderer>::join(this, liveSlot_); }

}  // namespace engine
