/*
 * Supplies the box shape to the collider base class, which asks for a new one through
 * shapeChanged() whenever the size is set on a registered collider.
 */
#include "engine/physics/box_collider.h"

#include <cassert>

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_math.h"

namespace engine {

void BoxCollider::describe(Fields<BoxCollider>& f) {
    f.base<Collider>();
    f.add("size", &BoxCollider::size_, "edge lengths of the box in the object's space");
}

void BoxCollider::setSize(const glm::vec3& size) {
    assert(size.x >= 0.f && size.y >= 0.f && size.z >= 0.f && "BoxCollider::setSize: negative size");
    size_ = size;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape() const {
    // Bullet takes half extents, so size (2, 4, 6) gives (1, 2, 3); abs keeps them non-negative
    // where the assert is compiled out.
    return std::make_unique<btBoxShape>(physics_detail::toBt(glm::abs(size_) * 0.5f));
}

ENGINE_REGISTER(BoxCollider)

}  // namespace engine
