#pragma once
// Draws a generated mesh with a material at its object's pose.
#include <cstdint>
#include <memory>

#include "engine/core/live_list.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer final : public Component {
    ENGINE_REFLECTED(MeshRenderer)
public:
    MeshShape shape = MeshShape::Box;
    std::shared_ptr<Material> material;  // none: a plain grey
    bool castShadows = true;

    static void describe(Fields<MeshRenderer>& f);
    ~MeshRenderer() override;
    // Every enabled, active one, in no particular order.
    static const std::vector<MeshRenderer*>& all() { return detail::LiveList<MeshRenderer>::items(); }

    // The mesh drawn: a code-made mesh when one was set, else the shape's.
    std::shared_ptr<const Mesh> mesh() const { return customMesh_ ? customMesh_ : Mesh::primitive(shape); }
    void setMesh(std::shared_ptr<const Mesh> mesh) { customMesh_ = std::move(mesh); }
    // The mesh drawn into the shadow map: a code-made mesh itself, else the
    // shape's coarse stand-in.
    std::shared_ptr<const Mesh> shadowMesh() const { return customMesh_ ? customMesh_ : Mesh::shadowPrimitive(shape); }
    // The mesh drawn where the object covers only a few dozen pixels: the
    // shape's distant version, with its outline and fewer shading bands.
    std::shared_ptr<const Mesh> distantMesh() const {
        return customMesh_ ? customMesh_ : Mesh::distantPrimitive(shape);
    }

    // Material replacement at run time (a dead body turns grey).
    void setMaterial(std::shared_ptr<Material> replacement) { material = std::move(replacement); }
    const Material& materialOrDefault() const;

    // The renderer's note of this one's pose from frame to frame: the pose
    // version it saw last and for how many frames in a row that held, so the
    // shadows of casters that stand still are kept instead of redrawn.
    struct Stillness {
        std::uint32_t poseVersion = 0;
        std::uint32_t frames = 0;
    };
    Stillness& stillness() const { return stillness_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::LiveList<MeshRenderer>;
    std::size_t liveSlot_ = detail::LiveList<MeshRenderer>::kNone;
    std::shared_ptr<const Mesh> customMesh_;
    mutable Stillness stillness_;
};

}  // namespace engine
