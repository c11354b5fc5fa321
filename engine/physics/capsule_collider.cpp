/*
 * Turns a radius and an end-to-end height into a Bullet capsule along y, rebuilt through
 * shapeChanged() when either is set on a registered collider.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine {

void CapsuleCollider::describe(Fields<CapsuleCollider>& f) {
    f.base<Collider>();
    f.add("radius", &CapsuleCollider::radius_, "radius of the caps and the shaft");
    f.add("height", &CapsuleCollider::height_, "length along y from cap end to cap end");
}

void CapsuleCollider::setRadius(float radius) {
    assert(radius >= 0.f && "CapsuleCollider::setRadius: negative radius");
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    assert(height >= 0.f && "CapsuleCollider::setHeight: negative height");
    height_ = height;
    shapeChanged();
}

glm::vec3 CapsuleCollider::localHalfExtents() const {
    const float r = std::abs(radius_);
    // The caps alone reach one radius from the center, so radius 0.5 with height 0.6 gives 0.5 on
    // y, not 0.3.
    return {r, std::max(std::abs(height_) * 0.5f, r), r};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape() const {
    // Radius 0.5 and height 2 leave a shaft of 1; height 0.6 would leave -0.4, which is held at 0.
    const float r = std::abs(radius_);
    // Bullet's height is the shaft between the cap centres.
    return std::make_unique<btCapsuleShape>(r, std::max(std::abs(height_) - 2.f * r, 0.f));
}

ENGINE_REGISTER(CapsuleCollider)

}  // namespace engine
