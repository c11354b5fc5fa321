#pragma once
// The physics world module: the Bullet world, its fixed step, ray queries
// and the layer collision matrix. See physics.h for the module's rules.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/engine.h"
#include "engine/core/ray.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class RigidBody;

// One bit per layer (0..31).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
constexpr LayerMask layerBit(int layer) { return LayerMask{1} << layer; }

struct RaycastHit {
    Object* object = nullptr;
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the body the collider is part of, if any
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

struct PhysicsWorldDef {
    glm::vec3 gravity{0.f, -9.81f, 0.f};
    // Contact solver passes a step. The world's bodies are loose parts (the
    // fallen's ragdolls, a building's debris) that tumble and come to rest
    // on the ground, not tall stacks: four passes settle them as well as
    // Bullet's ten, for a third less solving when a battle's dead pile up.
    int solverIterations = 4;
};

class PhysicsWorld final : public Module {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(const PhysicsWorldDef& def = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's physics world, or nullptr when the program runs without one.
    static PhysicsWorld* current();

    // Rays. screenPointToRay takes a point in pixels from the bottom-left
    // corner, the camera's projection * view and its viewport (x, y, width,
    // height in pixels).
    static Ray screenPointToRay(const glm::mat4& viewProjection, const glm::vec4& viewport,
                                const glm::vec2& screenPoint);
    // The nearest hit within maxDistance on a layer in `mask`; triggers count.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimited, LayerMask mask = kAllLayers);

    // Whether bodies on layers a and b collide (all pairs do by default).
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    void setGravity(const glm::vec3& gravity);
    glm::vec3 gravity() const;

    // Re-reads the transforms that moved since the last sync; queries and
    // steps do this themselves.
    void syncTransforms();

    std::size_t staticColliderCount() const { return statics_.size(); }
    std::size_t bodyCount() const { return bodies_.size() - bodyHoles_; }

    void physicsStep(float step) override;
    void frameUpdate() override;

private:
    friend class Collider;
    friend class RigidBody;
    struct Bullet;
    class LayerFilter;

    void addStatic(Collider& collider);
    void removeStatic(Collider& collider);
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void closeBodyHoles();
    btDiscreteDynamicsWorld& dynamics();
    static Component* ownerOf(const btCollisionObject& object);

    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<LayerFilter> filter_;
    std::array<LayerMask, 32> collides_;
    std::vector<Collider*> statics_;
    std::vector<RigidBody*> bodies_;  // null where a body left since the last closeBodyHoles()
    std::size_t bodyHoles_ = 0;
    bool bodiesOrdered_ = true;
    int deepestAdded_ = 0;
    std::uint64_t syncedEpoch_ = ~std::uint64_t{0};
    // Colliders along the current ray, by entry fraction; kept to spare an
    // allocation per ray.
    std::vector<std::pair<float, btCollisionObject*>> rayEntries_;
};

}  // namespace engine
