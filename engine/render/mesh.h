#pragma once
// Triangle meshes on the CPU. Every mesh the game draws is generated from
// primitives in code; the renderer uploads a mesh the first time it draws it
// and forgets the upload when the last owner lets the mesh go.
//
// Primitives fit the unit cube centred on the origin (scale them with the
// transform), except the plane and the quad, which are 1 x 1. Triangles are
// wound so that cross(b - a, c - a) points out of the surface, which is
// clockwise seen from the front in the left-handed world.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

enum class MeshShape { Box, RoundedBox, Sphere, Cylinder, Cone, Capsule, Plane, Quad, Wedge };

constexpr auto enumNames(MeshShape) {
    using S = MeshShape;
    return std::array<std::pair<S, const char*>, 9>{{{S::Box, "Box"},
                                                     {S::RoundedBox, "RoundedBox"},
                                                     {S::Sphere, "Sphere"},
                                                     {S::Cylinder, "Cylinder"},
                                                     {S::Cone, "Cone"},
                                                     {S::Capsule, "Capsule"},
                                                     {S::Plane, "Plane"},
                                                     {S::Quad, "Quad"},
                                                     {S::Wedge, "Wedge"}}};
}

class Mesh {
public:
    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // smooth normals; flat materials ignore them
    std::vector<std::uint32_t> indices;

    // Identifies the mesh for GPU caches (addresses can be reused).
    std::uint64_t id() const { return id_; }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // The shared mesh of a primitive shape, built on first use.
    static std::shared_ptr<const Mesh> primitive(MeshShape shape);
    static std::shared_ptr<Mesh> build(MeshShape shape);
    // A primitive as drawn where it covers only a few dozen pixels: the same
    // sides around its axis, so the same outline, but fewer rings along a
    // round profile (fewer shading bands, which nobody can tell apart there).
    static std::shared_ptr<const Mesh> distantPrimitive(MeshShape shape);
    // A coarser stand-in of a primitive for the shadow map, which cannot show
    // the rounding: a rounded box casts a box's shadow, round shapes have
    // fewer sides and rings, and faces share the vertices where they meet.
    // Same size and pose, so the shadow still fits the object.
    static std::shared_ptr<const Mesh> shadowPrimitive(MeshShape shape);

private:
    enum class Detail { Full, Distant, Shadow };
    static std::shared_ptr<Mesh> build(MeshShape shape, Detail detail);
    static std::shared_ptr<const Mesh> cached(MeshShape shape, Detail detail);

    std::uint64_t id_;
};

}  // namespace engine
