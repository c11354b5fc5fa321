#pragma once
// Base of the collider components: a shape at an authored center in the
// object's space, scaled by the object's scale, optionally a trigger (hit by
// rays, no contact response). See physics.h for the module's rules.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/object.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};  // half the size
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.f; }
    bool contains(const glm::vec3& p) const;
    glm::vec3 clamp(const glm::vec3& p) const;
};

class Collider : public Component {
    ENGINE_REFLECTED(Collider)
public:
    Collider();
    ~Collider() override;

    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);

    // World-space axis-aligned bounds of the shape (from the object's pose
    // now, in or out of the world).
    Bounds bounds() const;
    // The body this collider is part of, or nullptr for a static collider.
    RigidBody* attachedRigidBody() const { return body_; }

    static void describe(Fields<Collider>& f);

protected:
    void onEnable() override;
    void onDisable() override;

    // The shape in local space, unscaled, centred on the origin.
    virtual std::unique_ptr<btCollisionShape> makeShape() const = 0;
    // Corners of the unscaled local box that encloses the shape.
    virtual glm::vec3 localHalfExtents() const = 0;
    // Rebuilds the shape after an authored size changed.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    void buildShape();
    void makeStatic(PhysicsWorld& world);
    void dropStatic();
    // Re-reads the object's pose into the static collision object.
    void syncStatic();

    glm::vec3 center_{0.f};
    bool isTrigger_ = false;

    PhysicsWorld* world_ = nullptr;  // set while registered
    RigidBody* body_ = nullptr;      // the body carrying this collider, if any
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> static_;
    glm::vec3 shapeScale_{1.f};
    std::uint32_t seenVersion_ = 0;
    std::size_t staticIndex_ = 0;  // slot in the world's static list
};

}  // namespace engine
