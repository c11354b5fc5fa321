/*
 * Gives the collider base class a Bullet sphere of the authored radius and reports changes of that
 * radius to it.
 */
#include "engine/physics/sphere_collider.h"

#include <cassert>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine {

void SphereCollider::describe(Fields<SphereCollider>& f) {
    f.base<Collider>();
    f.add("radius", &SphereCollider::radius_, "radius in the object's space");
}

void SphereCollider::setRadius(float radius) {
    assert(radius >= 0.f && "SphereCollider::setRadius: negative radius");
    radius_ = radius;
    shapeChanged();
}

// radius_ is also a registered field, so it may not have passed setRadius's assert; -0.5 still
// gives a sphere of 0.5.
std::unique_ptr<btCollisionShape> SphereCollider::makeShape() const {
    return std::make_unique<btSphereShape>(std::abs(radius_));
}

ENGINE_REGISTER(SphereCollider)

}  // namespace engine
