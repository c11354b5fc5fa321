/*
 * Reads and writes only the alpha of an image's colour, leaving its other channels as they are.
 */
#include "game/core/extentions.h"

namespace game {

void Extentions::SetTransparency(engine::Image& image, float value) { image.color.a = value; }

float Extentions::GetTransparency(const engine::Image& image) { return image.color.a; }

}  // namespace game
