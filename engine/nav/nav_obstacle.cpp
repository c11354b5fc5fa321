/*
 * Supplies the world-space outline and height range that buildNavMesh collects from each enabled
 * obstacle, computed from the object's current transform on every call.
 */
#include "engine/nav/nav_obstacle.h"

#include <algorithm>

namespace engine {

void NavObstacle::describe(Fields<NavObstacle>& f) {
    f.add("center", &NavObstacle::center, "center of the box in the object's space");
    f.add("size", &NavObstacle::size, "edge lengths of the box");
}

std::array<glm::vec3, 4> NavObstacle::footprint() const {
    // A size of (4, 2, 6) gives h = (2, 1, 3), so around the center the corners run (-2, -3), (2,
    // -3), (2, 3), (-2, 3) in x and z before the transform.
    const glm::vec3 h = size * 0.5f;
    const Transform& t = transform();
    return {t.transformPoint(center + glm::vec3(-h.x, 0, -h.z)), t.transformPoint(center + glm::vec3(h.x, 0, -h.z)),
            t.transformPoint(center + glm::vec3(h.x, 0, h.z)), t.transformPoint(center + glm::vec3(-h.x, 0, h.z))};
}

float NavObstacle::bottom() const {
    const Transform& t = transform();
    const float a = t.transformPoint(center - glm::vec3(0, size.y * 0.5f, 0)).y;
    const float b = t.transformPoint(center + glm::vec3(0, size.y * 0.5f, 0)).y;
    // An object turned upside down swaps the two ends, hence the minimum.
    return std::min(a, b);
}

float NavObstacle::top() const {
    const Transform& t = transform();
    const float a = t.transformPoint(center - glm::vec3(0, size.y * 0.5f, 0)).y;
    const float b = t.transformPoint(center + glm::vec3(0, size.y * 0.5f, 0)).y;
    return std::max(a, b);
}

ENGINE_REGISTER(NavObstacle)

}  // namespace engine
