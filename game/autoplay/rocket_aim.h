#pragma once
// Where the autoplaying player taps a rocket: onto the densest group of
// enemies it can see. Distances are on the ground plane (x and z), a point
// inside the radius strictly, as the rocket's blast measures them.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace game {

// Of `points`, the one with the most points (itself included) within
// `radius`; ties go to the earlier point. None for no points.
std::optional<glm::vec3> DensestGroupCentre(const std::vector<glm::vec3>& points, float radius);

}  // namespace game
