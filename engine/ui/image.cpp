/*
 * Registers Image and exposes its drawing settings by name, on top of those inherited from
 * Graphic. Ranges such as 0..1 are stated in the descriptions only; nothing here clamps a value,
 * so code that reads the fields must expect others.
 */
#include "engine/ui/image.h"

namespace engine {

ENGINE_REGISTER(Image)

void Image::describe(Fields<Image>& f) {
    f.base<Graphic>();
    f.add("sprite", &Image::sprite, "picture from the sprite atlas; empty for a plain colour");
    f.add("shape", &Image::shape, "outline of the image");
    f.add("cornerRadius", &Image::cornerRadius, "corner radius of a Rounded shape, canvas units");
    f.add("softness", &Image::softness, "edge blur, canvas units");
    f.add("shade", &Image::shade, "darkening towards the bottom edge, 0..1");
    f.add("fillMethod", &Image::fillMethod, "which part is drawn when fillAmount is below 1");
    f.add("fillAmount", &Image::fillAmount, "drawn share of the image, 0..1");
    f.add("preserveAspect", &Image::preserveAspect, "keep the sprite's proportions inside the rectangle");
}

}  // namespace engine
