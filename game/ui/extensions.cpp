/*
 * Both helpers work straight on the image's colour, so a written alpha reads back unchanged.
 */
#include "game/ui/extensions.h"

namespace game {

void Extensions::SetTransparency(engine::Image& image, float value) { image.color.a = value; }

float Extensions::GetTransparency(const engine::Image& image) { return image.color.a; }

}  // namespace game
