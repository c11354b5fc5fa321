/*
 * Turns the colliders registered on one object into a single Bullet body and carries poses both
 * ways between body and transform. Enabling calls createBody, and rebuildShape then does most of
 * the work: it takes the body out of the world, gathers the colliders, sets shape, pose and mass,
 * and adds it back. Changes of mass, gravity or kinematic state go through it too. syncFromObject
 * reads a pose set by hand, writePose writes a simulated one, and seenVersion_ tells the two
 * apart. Velocities set while there is no body wait in the pending fields.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::toBt;
using physics_detail::toGlm;

namespace {
// Bullet treats a zero mass as static; a dynamic body keeps a tiny one.
constexpr float kMinMass = 1e-4f;
}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    if (body_) onDisable();
}

void RigidBody::describe(Fields<RigidBody>& f) {
    f.add("mass", &RigidBody::mass_, "mass in kilograms");
    f.add("isKinematic", &RigidBody::isKinematic_, "follows its object instead of the simulation");
    f.add("interpolation", &RigidBody::interpolation_, "smooths the written pose between physics steps");
    f.add("useGravity", &RigidBody::useGravity_);
    f.add("drag", &RigidBody::drag_, "linear damping, 0..1");
    f.add("angularDrag", &RigidBody::angularDrag_, "angular damping, 0..1");
}

void RigidBody::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) createBody(*world);
}

// destroyBody clears parts_ and world_, so both are copied out first. A collider whose world_ is
// null is no longer registered and is passed over.
void RigidBody::onDisable() {
    if (!body_) return;
    PhysicsWorld& world = *world_;
    const std::vector<Collider*> parts = parts_;
    destroyBody();
    // The colliders stay behind as static ones, unless the whole object is
    // going inactive (they leave the world right after this).
    if (object().activeInHierarchy())
        for (Collider* c : parts)
            if (c->world_) c->makeStatic(world);
}

void RigidBody::createBody(PhysicsWorld& world) {
    world_ = &world;
    compound_ = std::make_unique<btCompoundShape>();
    body_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.f, nullptr, compound_.get()));
    // A void pointer may only be cast back to the type it was made from, so this goes through
    // Component, the type the world's ownerOf returns.
    body_->setUserPointer(static_cast<Component*>(this));
    rebuildShape();
    setVelocity(pendingVelocity_);
    setAngularVelocity(pendingAngularVelocity_);
}

// Velocities are read while the body still exists, so that a later createBody resumes them. The
// body leaves the world before it is freed, and goes before the compound it may point at.
void RigidBody::destroyBody() {
    pendingVelocity_ = velocity();
    pendingAngularVelocity_ = angularVelocity();
    world_->removeBody(*this);
    for (Collider* c : parts_) c->body_ = nullptr;
    parts_.clear();
    body_.reset();
    compound_.reset();
    world_ = nullptr;
}

void RigidBody::rebuildShape() {
    if (!body_) return;
    const bool wasInWorld = body_->isInWorld();
    const btVector3 v = body_->getLinearVelocity(), w = body_->getAngularVelocity();
    if (wasInWorld) world_->removeBody(*this);

    for (Collider* c : parts_) c->body_ = nullptr;
    parts_.clear();
    // This frees a shape that body_ may still point at, so the body has to be out of the world by
    // now and stay out until setCollisionShape below.
    compound_ = std::make_unique<btCompoundShape>();
    // Walked in place: a ragdoll rebuilds its bodies as its soldier dies,
    // and a list of the colliders would be an allocation each time.
    for (const auto& component : object().components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (!c || !c->world_) continue;  // not registered: disabled or leaving
        c->dropStatic();
        c->body_ = this;
        // Children go in in the order of parts_, which lets colliderAt turn a Bullet child index
        // into a collider. A center of (0, 1, 0) on an object scaled by 2 puts the child at (0, 2,
        // 0).
        compound_->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(c->center() * c->shapeScale_)),
                                 c->shape_.get());
        parts_.push_back(c);
    }
    // A body of one collider at its origin collides as that shape itself:
    // Bullet's compound-against-compound test costs several times a direct
    // box or sphere test, and most bodies (a ragdoll's parts) are one shape.
    // The compound still gives the mass its inertia, so bodies turn as before.
    const bool oneShapeAtOrigin = parts_.size() == 1 && parts_.front()->center() == glm::vec3(0.f);
    body_->setCollisionShape(oneShapeAtOrigin ? parts_.front()->shape_.get() : compound_.get());

    const Transform& t = transform();
    currentPosition_ = previousPosition_ = t.position();
    currentRotation_ = previousRotation_ = t.rotation();
    seenVersion_ = t.poseVersion();
    const btTransform pose = toBt(currentPosition_, currentRotation_);
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);

    // Needs the filled compound for the inertia, and precedes addBody because Bullet looks at a
    // body's mass and flags when it joins a world.
    applyMassAndFlags();
    world_->addBody(*this);
    body_->setLinearVelocity(v);
    body_->setAngularVelocity(w);
}

void RigidBody::applyMassAndFlags() {
    // setMassProps sets or clears the static flag itself, so it comes last.
    int flags =
        body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    // The flag holds for the whole body, so one solid collider among triggers keeps contact
    // response on. all_of is true for an empty list, hence the separate test.
    const bool allTriggers =
        !parts_.empty() && std::all_of(parts_.begin(), parts_.end(), [](Collider* c) { return c->isTrigger(); });
    if (allTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    if (isKinematic_) {
        body_->setMassProps(0.f, btVector3(0, 0, 0));
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const float mass = std::max(mass_, kMinMass);
        btVector3 inertia(0, 0, 0);
        // Bullet takes a zero inertia to mean that the body cannot be turned. A mass of 2 without
        // colliders gets 0.2 about each axis.
        if (parts_.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a shapeless body still turns
        else compound_->calculateLocalInertia(mass, inertia);
        body_->setMassProps(mass, inertia);
        // Forced, because setActivationState refuses to leave DISABLE_DEACTIVATION, the state a
        // body is in after being kinematic.
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0.f);
    }
    body_->setFlags(useGravity_ ? body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setDamping(drag_, angularDrag_);
    body_->updateInertiaTensor();
}

// The negated comparison catches NaN as well: 0, -3 and NaN all become 1e-4.
void RigidBody::setMass(float mass) {
    if (!(mass >= kMinMass)) {
        std::fprintf(stderr, "RigidBody on '%s': mass %g is not positive; using %g\n", object().path().c_str(),
                     static_cast<double>(mass), static_cast<double>(kMinMass));
        mass = kMinMass;
    }
    mass_ = mass;
    if (body_) rebuildShape();
}

void RigidBody::setKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (body_) rebuildShape();
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    if (body_) rebuildShape();
}

glm::vec3 RigidBody::velocity() const { return body_ ? toGlm(body_->getLinearVelocity()) : pendingVelocity_; }

// Kept in the pending field even without a body, so a velocity set before enabling takes hold in
// createBody. The activate call wakes a sleeping body, which Bullet would not move.
void RigidBody::setVelocity(const glm::vec3& v) {
    pendingVelocity_ = v;
    if (!body_ || isKinematic_) return;
    body_->setLinearVelocity(toBt(v));
    body_->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    return body_ ? toGlm(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    pendingAngularVelocity_ = w;
    if (!body_ || isKinematic_) return;
    body_->setAngularVelocity(toBt(w));
    body_->activate(true);
}

// Without a dynamic body the call is dropped, not queued. For a mass of 2 and a force of 10, Force
// accelerates by 5 and Acceleration by 10, while Impulse changes the velocity by 5 and
// VelocityChange by 10.
void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * std::max(mass_, kMinMass)); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
    }
    body_->activate(true);
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    const btVector3 t = toBt(torque);
    // Bullet stores the inverse, so it is inverted back; torque inertia * t then yields the
    // angular acceleration t. A kinematic body's inverse is zero and cannot be inverted, but it
    // has returned above.
    const btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Acceleration: body_->applyTorque(inertia * t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t); break;
    }
    body_->activate(true);
}

bool RigidBody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::wakeUp() {
    if (body_) body_->activate(true);
}

// A body that collides as its bare shape has no compound child to number, so an index out of range
// means the first collider. Null only when there are no colliders.
Collider* RigidBody::colliderAt(int childIndex) const {
    if (childIndex >= 0 && childIndex < static_cast<int>(parts_.size())) return parts_[childIndex];
    return parts_.empty() ? nullptr : parts_.front();
}

// Needs an existing body_. Both ends of the blend take the new pose, so writePose does not slide
// the object there from the old one.
void RigidBody::syncFromObject() {
    const Transform& t = transform();
    if (t.poseVersion() == seenVersion_) return;
    currentPosition_ = previousPosition_ = t.position();
    currentRotation_ = previousRotation_ = t.rotation();
    seenVersion_ = t.poseVersion();
    const btTransform pose = toBt(currentPosition_, currentRotation_);
    body_->setWorldTransform(pose);
    // A kinematic body keeps its old interpolation pose, because Bullet works out the velocity it
    // pushes others with from the gap between that and the new pose.
    if (!isKinematic_) {
        // Moved by hand: a teleport, not a sweep.
        body_->setInterpolationWorldTransform(pose);
        body_->activate(true);
    }
}

void RigidBody::savePreviousPose() {
    previousPosition_ = currentPosition_;
    previousRotation_ = currentRotation_;
}

// Blends the last two poses: from x = 1 to x = 2, an alpha of 0.25 writes 1.25. Parents have to be
// written before their children, whose local pose is worked out from the parent's current one.
void RigidBody::writePose(float alpha, ParentFrame& parentFrame) {
    Transform& t = transform();
    const bool whole = alpha >= 1.f;
    const glm::vec3 position = whole ? currentPosition_ : glm::mix(previousPosition_, currentPosition_, alpha);
    const glm::quat rotation = whole ? currentRotation_ : glm::slerp(previousRotation_, currentRotation_, alpha);
    if (const Object* parent = object().parent()) {
        // What Transform::setPosition and setRotation work out, with the
        // parent's inverse kept while it has not moved.
        const Transform& frame = parent->transform();
        if (parentFrame.parent != parent || parentFrame.poseVersion != frame.poseVersion())
            parentFrame = {parent, frame.poseVersion(), frame.worldToLocal(), glm::inverse(frame.rotation())};
        t.setLocalPosition(glm::vec3(parentFrame.worldToLocal * glm::vec4(position, 1.f)));
        t.setLocalRotation(parentFrame.inverseRotation * rotation);
    } else {
        t.setPosition(position);
        t.setRotation(rotation);
    }
    // Notes the version this write produced. Otherwise the next syncFromObject would take it for a
    // move by hand and push a blended, slightly old pose back into the body.
    seenVersion_ = t.poseVersion();
}

ENGINE_REGISTER(RigidBody)

}  // namespace engine
