#pragma once
// A rigid body: makes the colliders on its own object one moving body.
// Dynamic bodies are moved by the simulation and write their pose to the
// object; kinematic ones follow the object. Adding the component at run time
// adds the body; destroying or disabling it removes the body and leaves the
// colliders as static colliders. See physics.h for the module's rules.
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class Interpolation { None, Interpolate };
constexpr auto enumNames(Interpolation) {
    return std::array{std::pair{Interpolation::None, "None"}, std::pair{Interpolation::Interpolate, "Interpolate"}};
}

enum class ForceMode {
    Force,           // mass * distance / time^2, spread over the next step
    Acceleration,    // like Force, ignoring mass
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // like Impulse, ignoring mass
};

class RigidBody final : public Component {
    ENGINE_REFLECTED(RigidBody)
public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    Interpolation interpolation() const { return interpolation_; }
    void setInterpolation(Interpolation mode) { interpolation_ = mode; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const glm::vec3& w);
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Whether the body is in the world now (enabled on an active object with
    // a physics world present).
    bool inWorld() const { return body_ != nullptr; }
    bool isSleeping() const;
    void wakeUp();

    static void describe(Fields<RigidBody>& f);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void createBody(PhysicsWorld& world);
    void destroyBody();
    // Rebuilds the compound from the registered colliders on the object.
    void rebuildShape();
    void applyMassAndFlags();
    Collider* colliderAt(int childIndex) const;
    // Teleports or follows the object after it was moved by hand.
    void syncFromObject();
    void savePreviousPose();
    // The frame of the parent of the body last written: a ragdoll's parts
    // share their parent, so a pass writing them one after another inverts
    // the parent's pose once for all of them.
    struct ParentFrame {
        const Object* parent = nullptr;
        std::uint32_t poseVersion = 0;
        glm::mat4 worldToLocal{1.f};
        glm::quat inverseRotation{1.f, 0.f, 0.f, 0.f};
    };
    void writePose(float alpha, ParentFrame& parentFrame);

    float mass_ = 1.f;
    bool isKinematic_ = false;
    Interpolation interpolation_ = Interpolation::None;
    bool useGravity_ = true;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> parts_;  // colliders in compound child order
    glm::vec3 pendingVelocity_{0.f}, pendingAngularVelocity_{0.f};
    glm::vec3 previousPosition_{0.f}, currentPosition_{0.f};
    glm::quat previousRotation_{1.f, 0.f, 0.f, 0.f}, currentRotation_{1.f, 0.f, 0.f, 0.f};
    std::uint32_t seenVersion_ = 0;
    std::size_t bodyIndex_ = 0;  // slot in the world's body list
    int depth_ = 0;              // hierarchy depth: parents write their pose first
};

}  // namespace engine
