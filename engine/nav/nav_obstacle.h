#pragma once
// Ground agents cannot cross (a tower, the fortress, scenery): a box
// (authored center and size in the object's space) cut out of the navigation
// mesh with the agents' clearance around it. See nav.h.
#include <array>

#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace engine {

class NavObstacle final : public Component {
    ENGINE_REFLECTED(NavObstacle)
public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};

    // The box's footprint on the ground (corners in cyclic order, y unused)
    // and its lowest and highest world height.
    std::array<glm::vec3, 4> footprint() const;
    float bottom() const;
    float top() const;

    static void describe(Fields<NavObstacle>& f);
};

}  // namespace engine
