#pragma once
// A ribbon behind a moving object (rocket smoke, tracers). Points are laid in
// world space as the object moves and fade out over `time`; a trail that
// stops moving (detached from its projectile) keeps fading where it is.
// Points are recorded in lateUpdate(), with or without a renderer.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/live_list.h"
#include "engine/core/object.h"

namespace engine {

struct TrailPoint {
    glm::vec3 position{0.f};
    double born = 0.0;  // game time
};

class TrailRenderer final : public Component {
    ENGINE_REFLECTED(TrailRenderer)
public:
    float time = 0.6f;  // seconds a point lasts
    float startWidth = 0.25f;
    float endWidth = 0.f;
    Color startColor{1.f, 1.f, 1.f, 0.8f};
    Color endColor{1.f, 1.f, 1.f, 0.f};
    float minVertexDistance = 0.15f;
    bool emitting = true;
    bool additive = false;

    static void describe(Fields<TrailRenderer>& f);
    ~TrailRenderer() override;
    // Every enabled, active one, in no particular order.
    static const std::vector<TrailRenderer*>& all() { return detail::LiveList<TrailRenderer>::items(); }

    void clear() { points_.clear(); }
    const std::vector<TrailPoint>& points() const { return points_; }
    // 0 at the head (newest), 1 at the end of its life.
    float ageFraction(const TrailPoint& p, double now) const;

protected:
    void onDisable() override;
    void onEnable() override;
    void lateUpdate() override;

private:
    friend class detail::LiveList<TrailRenderer>;
    std::size_t liveSlot_ = detail::LiveList<TrailRenderer>::kNone;
    std::vector<TrailPoint> points_;  // oldest first
};

}  // namespace engine
