/*
 * Keeps a collider's Bullet shape in step with its object. While registered (world_ set), a
 * collider either belongs to a RigidBody or owns a static collision object of its own. Enabling
 * builds the shape and picks one of the two, a changed size, center or trigger flag redoes that
 * through shapeChanged(), and disabling undoes it. Static colliders then follow their object
 * through syncStatic(), which compares pose versions.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::toBt;

// Faces count as inside, so bounds with zero extents still contain their own center.
bool Bounds::contains(const glm::vec3& p) const {
    const glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

glm::vec3 Bounds::clamp(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }

Collider::Collider() = default;

Collider::~Collider() {
    // A collider destroyed without its onDisable (an engine torn down while
    // this one was registered) must still leave Bullet clean.
    if (world_) onDisable();
}

void Collider::describe(Fields<Collider>& f) {
    f.add("center", &Collider::center_, "center of the shape in the object's space");
    f.add("isTrigger", &Collider::isTrigger_, "hit by rays, but bodies pass through it");
}

void Collider::setCenter(const glm::vec3& center) {
    center_ = center;
    shapeChanged();
}

void Collider::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    shapeChanged();
}

Bounds Collider::bounds() const {
    const glm::mat4& m = transform().localToWorld();
    const glm::vec3 half = localHalfExtents();
    const glm::vec3 c = glm::vec3(m * glm::vec4(center_, 1.f));
    // Extents of a transformed box: the absolute matrix applied to the half size.
    glm::vec3 e{0.f};
    // With half size (1, 1, 1) turned 45 degrees about y, row x sums to 0.707 + 0 + 0.707 = 1.414;
    // without abs, terms of opposite sign would cancel.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) e[row] += std::abs(m[col][row]) * half[col];
    return {c, e};
}

void Collider::onEnable() {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return;
    world_ = world;
    buildShape();
    RigidBody* body = object().getComponent<RigidBody>();
    if (body && body->inWorld()) body->rebuildShape();
    else makeStatic(*world);
}

void Collider::onDisable() {
    if (!world_) return;
    dropStatic();
    RigidBody* body = body_;
    world_ = nullptr;  // no longer registered: the body's rebuild leaves it out
    if (body) body->rebuildShape();
    body_ = nullptr;
    shape_.reset();
}

void Collider::shapeChanged() {
    if (!world_) return;
    // Must come before buildShape(): the static object holds a raw pointer to the shape about to
    // be replaced.
    dropStatic();
    RigidBody* body = body_;
    buildShape();
    if (body) body->rebuildShape();
    else makeStatic(*world_);
}

void Collider::buildShape() {
    shape_ = makeShape();
    shapeScale_ = glm::abs(transform().lossyScale());
    shape_->setLocalScaling(toBt(shapeScale_));
    shape_->setUserPointer(this);
}

void Collider::makeStatic(PhysicsWorld& world) {
    static_ = std::make_unique<btCollisionObject>();
    static_->setCollisionShape(shape_.get());
    // PhysicsWorld::ownerOf() casts this void pointer back to Component*, so it has to be stored
    // as exactly that type.
    static_->setUserPointer(static_cast<Component*>(this));
    if (isTrigger_)
        static_->setCollisionFlags(static_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    seenVersion_ = transform().poseVersion() - 1;  // force the first read
    // The pose is set before joining the world, because Bullet computes the broadphase box from it
    // on adding.
    syncStatic();
    world.addStatic(*this);
}

void Collider::dropStatic() {
    if (!static_) return;
    world_->removeStatic(*this);
    static_.reset();
}

void Collider::syncStatic() {
    const Transform& t = transform();
    if (t.poseVersion() == seenVersion_) return;
    // A Bullet transform holds no scale, so the center is scaled here and the shape separately
    // below.
    const glm::vec3 origin = t.transformPoint(center_);
    seenVersion_ = t.poseVersion();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    if (scale != shapeScale_) {
        shapeScale_ = scale;
        shape_->setLocalScaling(toBt(scale));
    }
    static_->setWorldTransform(toBt(origin, t.rotation()));
}

ENGINE_REGISTER(Collider)

}  // namespace engine
