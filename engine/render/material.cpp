/*
 * Lists a material's fields by name for reflection and builds materials in code, including a grey
 * copy made on first request and then kept.
 */
#include "engine/render/material.h"

namespace engine {

ENGINE_REGISTER(Material)

void Material::describe(Fields<Material>& f) {
    f.add("baseColor", &Material::baseColor, "colour of the lit surface");
    f.add("emissive", &Material::emissive, "glow added on top of the lighting");
    f.add("alpha", &Material::alpha, "opacity, 0..1");
    f.add("smooth", &Material::smooth, "soft shading instead of flat facets");
}

std::shared_ptr<Material> Material::make(Color base, float alpha) {
    auto material = std::make_shared<Material>();
    material->baseColor = base;
    material->alpha = alpha;
    return material;
}

std::shared_ptr<Material> Material::desaturated() const {
    // Later changes to baseColor, alpha or smooth do not reach a copy already made.
    if (!desaturated_) {
        // Pure red (1, 0, 0) gives luma 0.299 and grey of about 0.254.
        const float luma = 0.299f * baseColor.r + 0.587f * baseColor.g + 0.114f * baseColor.b;
        // Slightly darkened so a fallen unit reads as out of the fight.
        const float grey = luma * 0.85f;
        desaturated_ = make({grey, grey, grey, baseColor.a}, alpha);
        desaturated_->smooth = smooth;
    }
    return desaturated_;
}

}  // namespace engine
