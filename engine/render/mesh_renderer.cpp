/*
 * Describes a drawable component's fields and ties its place in a live list to being enabled,
 * leaving on disable or destruction.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

ENGINE_REGISTER(MeshRenderer)

void MeshRenderer::describe(Fields<MeshRenderer>& f) {
    f.base<Component>();
    f.add("shape", &MeshRenderer::shape, "generated primitive drawn");
    f.add("material", &MeshRenderer::material, "surface look (a material file or inline)");
    f.add("castShadows", &MeshRenderer::castShadows, "whether it darkens what lies below it in sunlight");
}

const Material& MeshRenderer::materialOrDefault() const {
    // One object serves all renderers without a material; otherwise the returned reference lasts
    // only while something owns the material.
    static const Material fallback;
    return material ? *material : fallback;
}

MeshRenderer::~MeshRenderer() { detail::LiveList<MeshRenderer>::leave(liveSlot_); }

void MeshRenderer::onDisable() { detail::LiveList<MeshRenderer>::leave(liveSlot_); }

void MeshRenderer::onEnable() { detail::LiveList<MeshRenderer>::join(this, liveSlot_); }

}  // namespace engine
