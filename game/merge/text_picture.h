#pragma once
// Lines of text as pictures for the world's picture renderers: the grade on
// a squad, the price on a locked cell, the sale sign. Each text in each style
// is painted once (FreeType, through the interface's fonts) and kept in the
// picture registry under a name made of both, so equal labels share it.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/color.h"

namespace game {

struct TextPictureStyle {
    std::string font = "DejaVuSans-Bold";
    engine::Color color{1.f, 1.f, 1.f, 1.f};
    engine::Color outlineColor{0.11f, 0.17f, 0.23f, 1.f};
    // Stroke around the letters, as a share of the letters' height.
    float outline = 0.1f;
};

struct TextPicture {
    std::string name;     // in the picture registry; empty when nothing could be painted
    glm::vec2 size{0.f};  // pixels; width over height is the label's shape
};

// Paints `text` (one line) or finds it painted. A font that cannot be read is
// reported once on stderr and gives an empty name.
TextPicture PaintTextPicture(const std::string& text, const TextPictureStyle& style);

}  // namespace game
