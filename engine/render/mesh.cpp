#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Around the axis of round shapes: low-poly on purpose. Shadow stand-ins are
// coarser still, since the shadow map cannot show the difference.
constexpr int kRoundSegments = 8;
constexpr int kShadowSegments = 6;
// Along the profile of spheres and capsules, near and beyond the distance
// where a shape covers a few dozen pixels, and in shadow stand-ins (a ball
// casts a double pyramid's shadow: a dozen texels across, nobody can tell).
constexpr int kRoundRings = 6;
constexpr int kDistantRings = 4;
constexpr int kShadowRings = 2;

// Collects vertices and triangles; fixes each triangle's winding against an
// outward direction so generators can list corners in any order.
class Builder {
public:
    Builder(Mesh& mesh, int segments) : segments(segments), mesh_(mesh) {}

    const int segments;  // around the axis of round shapes

    std::uint32_t vertex(glm::vec3 p, glm::vec3 n) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(glm::normalize(n));
        return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
    }
    // Outward defaults to the direction from the origin (convex shapes).
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward = glm::vec3(0.f)) {
        const glm::vec3& pa = mesh_.positions[a];
        const glm::vec3& pb = mesh_.positions[b];
        const glm::vec3& pc = mesh_.positions[c];
        const glm::vec3 normal = glm::cross(pb - pa, pc - pa);
        if (glm::dot(normal, normal) < 1e-12f) return;  // degenerate (a pole)
        if (outward == glm::vec3(0.f)) outward = (pa + pb + pc) / 3.f;
        if (glm::dot(normal, outward) < 0.f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, glm::vec3 outward = glm::vec3(0.f)) {
        triangle(a, b, c, outward);
        triangle(a, c, d, outward);
    }
    // A flat face of its own vertices.
    void flatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
        quad(vertex(a, outward), vertex(b, outward), vertex(c, outward), vertex(d, outward), outward);
    }
    void flatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
        triangle(vertex(a, outward), vertex(b, outward), vertex(c, outward), outward);
    }

private:
    Mesh& mesh_;
};

void buildBox(Builder& b) {
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            glm::vec3 n(0.f), u(0.f), v(0.f);
            n[axis] = side * 2.f;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const glm::vec3 c = n * 0.5f;
            b.flatQuad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
}

// A box with chamfered edges: each face is inset by the bevel, each edge a
// strip between its two faces and each corner a triangle (44 triangles).
// Vertices carry their face's normal, so smooth shading rounds the bevels.
void buildRoundedBox(Builder& b) {
    constexpr float radius = 0.12f;
    const float inner = 0.5f - radius;
    // The vertex of corner `signs` that lies on the face across `axis`.
    std::array<std::array<std::uint32_t, 3>, 8> at{};
    auto signsOf = [](int corner) {
        return glm::vec3(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f);
    };
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 s = signsOf(corner);
        for (int axis = 0; axis < 3; ++axis) {
            glm::vec3 p = s * (2.f * inner);
            p[axis] = s[axis];
            glm::vec3 n(0.f);
            n[axis] = s[axis];
            at[corner][axis] = b.vertex(p, n);
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        const int u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3), a = 1 << axis;
        for (int side : {0, a}) {
            // Face: the four corners on this side, around the face.
            b.quad(at[side][axis], at[side | u][axis], at[side | u | v][axis], at[side | v][axis]);
        }
        // Edges along `axis`: between the faces across u and v at each of the four (u, v) corners.
        for (int cu : {0, u})
            for (int cv : {0, v}) {
                const int c0 = cu | cv, c1 = cu | cv | a;
                const int faceU = (axis + 1) % 3, faceV = (axis + 2) % 3;
                b.quad(at[c0][faceU], at[c1][faceU], at[c1][faceV], at[c0][faceV]);
            }
    }
    for (int corner = 0; corner < 8; ++corner) b.triangle(at[corner][0], at[corner][1], at[corner][2]);
}

// Rings around the y axis between two heights; `radiusAt(t)` and `heightAt(t)`
// shape the profile for t in 0..1 from bottom to top.
template <class Radius, class Height>
void buildLathe(Builder& b, int rings, Radius radiusAt, Height heightAt) {
    std::vector<std::vector<std::uint32_t>> grid(rings + 1);
    for (int r = 0; r <= rings; ++r) {
        const float t = float(r) / float(rings);
        const float radius = radiusAt(t);
        const float y = heightAt(t);
        for (int s = 0; s < b.segments; ++s) {
            const float a = glm::two_pi<float>() * float(s) / b.segments;
            const glm::vec3 p{std::cos(a) * radius, y, std::sin(a) * radius};
            // Smooth normal: straight out from the axis.
            glm::vec3 n = radius < 1e-5f ? glm::vec3(0.f, y > 0.f ? 1.f : -1.f, 0.f) : glm::vec3(p.x, 0.f, p.z);
            grid[r].push_back(b.vertex(p, n));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < b.segments; ++s) {
            const int n = (s + 1) % b.segments;
            b.quad(grid[r][s], grid[r + 1][s], grid[r + 1][n], grid[r][n]);
        }
}

void buildCap(Builder& b, float y, float radius) {
    const glm::vec3 up(0.f, y > 0.f ? 1.f : -1.f, 0.f);
    const std::uint32_t centre = b.vertex({0.f, y, 0.f}, up);
    std::vector<std::uint32_t> ring;
    for (int s = 0; s < b.segments; ++s) {
        const float a = glm::two_pi<float>() * float(s) / b.segments;
        ring.push_back(b.vertex({std::cos(a) * radius, y, std::sin(a) * radius}, up));
    }
    for (int s = 0; s < b.segments; ++s) b.triangle(centre, ring[s], ring[(s + 1) % b.segments], up);
}

void buildSphere(Builder& b, int rings, float radius) {
    std::vector<std::vector<std::uint32_t>> grid(rings + 1);
    for (int r = 0; r <= rings; ++r) {
        const float polar = glm::pi<float>() * float(r) / float(rings);
        const float y = -std::cos(polar) * radius;
        const float ringRadius = std::sin(polar) * radius;
        for (int s = 0; s < b.segments; ++s) {
            const float a = glm::two_pi<float>() * float(s) / b.segments;
            const glm::vec3 n{std::cos(a) * ringRadius, y, std::sin(a) * ringRadius};
            grid[r].push_back(b.vertex(n, n));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < b.segments; ++s) {
            const int n = (s + 1) % b.segments;
            b.quad(grid[r][s], grid[r + 1][s], grid[r + 1][n], grid[r][n]);
        }
}

// Two half spheres joined by a cylinder: the equator ring appears twice,
// once per half. Fits 0.5 wide and 1 tall.
// `rings` is even, so both halves meet at the equator.
void buildCapsule(Builder& b, int rings) {
    constexpr float radius = 0.25f;
    std::vector<std::vector<std::uint32_t>> grid;
    const auto addRing = [&](float polar, float offset) {
        const float y = -std::cos(polar) * radius;
        const float ringRadius = std::sin(polar) * radius;
        std::vector<std::uint32_t> ring;
        for (int s = 0; s < b.segments; ++s) {
            const float a = glm::two_pi<float>() * float(s) / b.segments;
            const glm::vec3 n{std::cos(a) * ringRadius, y, std::sin(a) * ringRadius};
            ring.push_back(b.vertex(n + glm::vec3(0.f, offset, 0.f), n));
        }
        grid.push_back(std::move(ring));
    };
    for (int r = 0; r <= rings; ++r) {
        const float polar = glm::pi<float>() * float(r) / float(rings);
        if (r * 2 <= rings) addRing(polar, -radius);
        if (r * 2 >= rings) addRing(polar, radius);
    }
    for (std::size_t r = 0; r + 1 < grid.size(); ++r)
        for (int s = 0; s < b.segments; ++s) {
            const int n = (s + 1) % b.segments;
            b.quad(grid[r][s], grid[r + 1][s], grid[r + 1][n], grid[r][n]);
        }
}

void buildWedge(Builder& b) {
    // A ramp: full height at -z, down to the floor at +z.
    const glm::vec3 bl{-0.5f, -0.5f, -0.5f}, br{0.5f, -0.5f, -0.5f};
    const glm::vec3 fl{-0.5f, -0.5f, 0.5f}, fr{0.5f, -0.5f, 0.5f};
    const glm::vec3 tl{-0.5f, 0.5f, -0.5f}, tr{0.5f, 0.5f, -0.5f};
    b.flatQuad(bl, br, fr, fl, {0.f, -1.f, 0.f});
    b.flatQuad(bl, br, tr, tl, {0.f, 0.f, -1.f});
    b.flatQuad(tl, tr, fr, fl, glm::normalize(glm::vec3(0.f, 1.f, 1.f)));
    b.flatTriangle(bl, tl, fl, {-1.f, 0.f, 0.f});
    b.flatTriangle(br, tr, fr, {1.f, 0.f, 0.f});
}

// Makes the faces that meet at a point share one vertex there. The shadow
// map reads positions alone, and a software GL's cost follows the vertices
// it transforms: a box's shadow needs its 8 corners, not 24 face vertices.
// A shared corner's normal is the mean of those that met there.
void shareCorners(Mesh& mesh) {
    std::vector<glm::vec3> positions, normals;
    std::vector<std::uint32_t> shared(mesh.positions.size());
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        const auto found = std::find(positions.begin(), positions.end(), mesh.positions[v]);
        shared[v] = static_cast<std::uint32_t>(found - positions.begin());
        if (found == positions.end()) {
            positions.push_back(mesh.positions[v]);
            normals.push_back(mesh.normals[v]);
        } else {
            normals[shared[v]] += mesh.normals[v];
        }
    }
    for (glm::vec3& n : normals) n = glm::normalize(n);
    for (std::uint32_t& i : mesh.indices) i = shared[i];
    mesh.positions = std::move(positions);
    mesh.normals = std::move(normals);
}

}  // namespace

Mesh::Mesh() {
    static std::atomic<std::uint64_t> next{1};
    id_ = next++;
}

std::shared_ptr<Mesh> Mesh::build(MeshShape shape) { return build(shape, Detail::Full); }

std::shared_ptr<Mesh> Mesh::build(MeshShape shape, Detail detail) {
    auto mesh = std::make_shared<Mesh>();
    Builder b(*mesh, detail == Detail::Shadow ? kShadowSegments : kRoundSegments);
    const int rings = detail == Detail::Full ? kRoundRings : detail == Detail::Distant ? kDistantRings : kShadowRings;
    switch (shape) {
        case MeshShape::Box: buildBox(b); break;
        case MeshShape::RoundedBox: detail == Detail::Shadow ? buildBox(b) : buildRoundedBox(b); break;
        case MeshShape::Sphere: buildSphere(b, rings, 0.5f); break;
        case MeshShape::Cylinder:
            buildLathe(
                b, 1, [](float) { return 0.5f; }, [](float t) { return t - 0.5f; });
            buildCap(b, 0.5f, 0.5f);
            buildCap(b, -0.5f, 0.5f);
            break;
        case MeshShape::Cone:
            buildLathe(
                b, 1, [](float t) { return 0.5f * (1.f - t); }, [](float t) { return t - 0.5f; });
            buildCap(b, -0.5f, 0.5f);
            break;
        case MeshShape::Capsule: buildCapsule(b, rings); break;
        case MeshShape::Plane:
            b.flatQuad({-0.5f, 0.f, -0.5f}, {0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}, {-0.5f, 0.f, 0.5f}, {0.f, 1.f, 0.f});
            break;
        case MeshShape::Quad:
            b.flatQuad({-0.5f, -0.5f, 0.f}, {0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {-0.5f, 0.5f, 0.f},
                       {0.f, 0.f, -1.f});
            break;
        case MeshShape::Wedge: buildWedge(b); break;
    }
    if (detail == Detail::Shadow) shareCorners(*mesh);
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::cached(MeshShape shape, Detail detail) {
    static std::array<std::array<std::shared_ptr<const Mesh>, enumNames(MeshShape{}).size()>, 3> cache;
    auto& slot = cache[static_cast<std::size_t>(detail)][static_cast<std::size_t>(shape)];
    if (!slot) slot = build(shape, detail);
    return slot;
}

std::shared_ptr<const Mesh> Mesh::primitive(MeshShape shape) { return cached(shape, Detail::Full); }

std::shared_ptr<const Mesh> Mesh::distantPrimitive(MeshShape shape) {
    // Shapes without rings are the same mesh, drawn from the same upload.
    const bool ringed = shape == MeshShape::Sphere || shape == MeshShape::Capsule;
    return cached(shape, ringed ? Detail::Distant : Detail::Full);
}

std::shared_ptr<const Mesh> Mesh::shadowPrimitive(MeshShape shape) { return cached(shape, Detail::Shadow); }

}  // namespace engine
