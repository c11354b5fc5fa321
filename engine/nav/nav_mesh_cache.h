#pragma once
// Navigation meshes kept between runs in a folder (the player's data
// folder), so a level whose ground was built before loads its mesh instead
// of building it again, the dearest part of a level load.
//
// A kept mesh names the inputs it was built from (the mesh settings, the
// surfaces and the obstacles) and the build of the program that made it
// (another build may build differently); it is used only when both match.
// A file that is damaged or was made by another build is discarded with a
// warning on stderr naming it, and the mesh built afresh and kept. Main
// thread only.
#include <filesystem>
#include <string>

#include "engine/nav/nav_mesh_builder.h"

namespace engine {

// The folder and the program build for kept meshes; an empty folder turns
// the keeping off, which is the default.
void setNavMeshCache(const std::filesystem::path& dir, std::string build);

namespace nav_detail {

// buildMeshData, through the folder when one is set.
MeshData cachedMeshData(const NavigationDef& def, const std::vector<std::array<glm::vec3, 4>>& surfaces,
                        const std::vector<ObstacleShape>& obstacles);

}  // namespace nav_detail
}  // namespace engine
