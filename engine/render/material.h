#pragma once
// The look of a surface: base colour, emissive glow and opacity. A material
// is a shared configuration record (a content file, or inline); renderers
// point at it and may swap it at run time.
#include <memory>

#include "engine/core/color.h"
#include "engine/core/reflect.h"
#include "engine/core/reflect_codecs.h"

namespace engine {

class Material final : public Record {
    ENGINE_REFLECTED(Material)
public:
    Color baseColor{0.8f, 0.8f, 0.8f, 1.f};
    Color emissive{0.f, 0.f, 0.f, 1.f};  // added to the lit colour
    float alpha = 1.f;                   // below 1 draws blended, after opaque surfaces
    bool smooth = false;                 // soft shading; flat facets otherwise

    static void describe(Fields<Material>& f);

    static std::shared_ptr<Material> make(Color base, float alpha = 1.f);
    bool transparent() const { return alpha < 0.999f; }

    // The grey variant (a dead body): the same brightness without hue and
    // without glow. Made once per material and kept with it.
    std::shared_ptr<Material> desaturated() const;

private:
    mutable std::shared_ptr<Material> desaturated_;
};

}  // namespace engine
