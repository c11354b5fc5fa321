/*
 * Bakes the enabled meshes found through `root` into vertices in root's local space, one merged
 * mesh per material. The first loop copies and disables the sources; the second creates a child
 * with a MeshRenderer for each group, so new batches never join the set being merged.
 */
#include "engine/render/static_batch.h"

#include <map>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/mesh_renderer.h"

namespace engine {

int combineStaticMeshes(Object& root) {
    struct Group {
        std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
        bool castShadows = false;
    };
    // Grouping is by pointer: two separate materials with equal settings give two batches, and
    // renderers without a material share one.
    std::map<std::shared_ptr<Material>, Group> groups;
    const glm::mat4 toRoot = root.transform().worldToLocal();
    for (MeshRenderer* renderer : root.getComponentsInChildren<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        Group& group = groups[renderer->material];
        const std::shared_ptr<const Mesh> part = renderer->mesh();
        const glm::mat4 toBatch = toRoot * renderer->transform().localToWorld();
        // The inverse transpose keeps normals perpendicular to their surface when a part is scaled
        // unevenly.
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(toBatch));
        Mesh& merged = *group.mesh;
        // Taken before this part's vertices are appended: after 24 merged vertices, the part's
        // index 3 becomes 27.
        const auto base = static_cast<std::uint32_t>(merged.positions.size());
        for (std::size_t i = 0; i < part->positions.size(); ++i) {
            merged.positions.push_back(glm::vec3(toBatch * glm::vec4(part->positions[i], 1.f)));
            merged.normals.push_back(glm::normalize(normals * part->normals[i]));
        }
        // A mirroring scale turns the winding inside out; undo it.
        const bool mirrored = glm::determinant(glm::mat3(toBatch)) < 0.f;
        // Adding 2 to `i` instead of subtracting from the unsigned size keeps an empty index list
        // from wrapping around.
        for (std::size_t i = 0; i + 2 < part->indices.size(); i += 3) {
            merged.indices.push_back(base + part->indices[i]);
            merged.indices.push_back(base + part->indices[i + (mirrored ? 2 : 1)]);
            merged.indices.push_back(base + part->indices[i + (mirrored ? 1 : 2)]);
        }
        // One casting part makes the whole batch cast shadows.
        group.castShadows = group.castShadows || renderer->castShadows;
        renderer->setEnabled(false);
    }
    for (auto& [material, group] : groups) {
        Object* batch = root.createChild("StaticBatch");
        auto* renderer = batch->addComponent<MeshRenderer>();
        renderer->material = material;
        renderer->castShadows = group.castShadows;
        renderer->setMesh(std::move(group.mesh));
    }
    return static_cast<int>(groups.size());
}

}  // namespace engine
