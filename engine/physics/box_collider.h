#pragma once
// A box collider: authored size (full edge lengths) around the center.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_REFLECTED(BoxCollider)
public:
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

    static void describe(Fields<BoxCollider>& f);

protected:
    std::unique_ptr<btCollisionShape> makeShape() const override;
    glm::vec3 localHalfExtents() const override { return size_ * 0.5f; }

private:
    glm::vec3 size_{1.f};
};

}  // namespace engine
