#pragma once
// Walkable ground for the navigation mesh: a box (authored center and size
// in the object's space) whose top face agents walk on. See nav.h.
#include <array>

#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace engine {

class NavSurface final : public Component {
    ENGINE_REFLECTED(NavSurface)
public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f, 0.f, 1.f};

    // The four corners of the top face in world space, in cyclic order.
    std::array<glm::vec3, 4> topCorners() const;

    static void describe(Fields<NavSurface>& f);
};

}  // namespace engine
