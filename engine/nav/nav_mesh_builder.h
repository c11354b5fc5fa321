#pragma once
// Builds Detour navigation mesh data from surface quads and obstacle
// footprints with Recast (internal to the navigation module).
#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/navigation.h"

namespace engine::nav_detail {

struct ObstacleShape {
    std::array<glm::vec3, 4> footprint;
    float bottom = 0.f, top = 0.f;
};

struct MeshData {
    unsigned char* data = nullptr;  // owned by the caller (dtAlloc'd)
    int size = 0;
    int polygons = 0;
};

// Empty data (nullptr) when nothing walkable remains.
MeshData buildMeshData(const NavigationDef& def, const std::vector<std::array<glm::vec3, 4>>& surfaces,
                       const std::vector<ObstacleShape>& obstacles);

}  // namespace engine::nav_detail
