#pragma once
// A capsule collider along the object's y axis: authored radius and total
// height (end to end, caps included; a height below twice the radius is a
// sphere).
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    ENGINE_REFLECTED(CapsuleCollider)
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    void setRadius(float radius);
    void setHeight(float height);

    static void describe(Fields<CapsuleCollider>& f);

protected:
    std::unique_ptr<btCollisionShape> makeShape() const override;
    glm::vec3 localHalfExtents() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
};

}  // namespace engine
