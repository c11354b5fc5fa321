#pragma once
#include "engine/ui/image.h"

namespace game {

// Fading helpers for interface images.
class Extensions {
public:
    // Keeps the colour's red, green and blue and sets its alpha (unclamped).
    static void SetTransparency(engine::Image& image, float value);
    static float GetTransparency(const engine::Image& image);
};

}  // namespace game
