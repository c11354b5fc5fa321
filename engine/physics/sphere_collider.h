#pragma once
// A sphere collider: authored radius around the center; the object's largest
// scale axis scales it.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
    ENGINE_REFLECTED(SphereCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    static void describe(Fields<SphereCollider>& f);

protected:
    std::unique_ptr<btCollisionShape> makeShape() const override;
    glm::vec3 localHalfExtents() const override { return glm::vec3(radius_); }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
