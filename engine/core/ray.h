#pragma once
// A half-line in world space: cameras make them through screen points,
// physics casts them.
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
