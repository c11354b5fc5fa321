/*
 * Turns a box into the world-space quad that buildNavMesh collects as walkable ground.
 */
#include "engine/nav/nav_surface.h"

namespace engine {

void NavSurface::describe(Fields<NavSurface>& f) {
    f.add("center", &NavSurface::center, "center of the box in the object's space");
    f.add("size", &NavSurface::size, "edge lengths of the box; agents walk on its top face");
}

std::array<glm::vec3, 4> NavSurface::topCorners() const {
    // With the default size (1, 0, 1), h.y is 0 and the top face lies at the height of center
    // itself.
    const glm::vec3 h = size * 0.5f;
    const Transform& t = transform();
    return {t.transformPoint(center + glm::vec3(-h.x, h.y, -h.z)), t.transformPoint(center + glm::vec3(h.x, h.y, -h.z)),
            t.transformPoint(center + glm::vec3(h.x, h.y, h.z)), t.transformPoint(center + glm::vec3(-h.x, h.y, h.z))};
}

ENGINE_REGISTER(NavSurface)

}  // namespace engine
