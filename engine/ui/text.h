#pragma once
// A text label: font, size, colour, alignment inside its rectangle and an
// outline that keeps it legible over the battlefield.
#include <array>
#include <string>
#include <utility>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment { UpperLeft, Upper, UpperRight, Left, Center, Right, LowerLeft, Lower, LowerRight };
constexpr auto enumNames(TextAlignment) {
    using A = TextAlignment;
    return std::array{
        std::pair{A::UpperLeft, "UpperLeft"}, std::pair{A::Upper, "Upper"},   std::pair{A::UpperRight, "UpperRight"},
        std::pair{A::Left, "Left"},           std::pair{A::Center, "Center"}, std::pair{A::Right, "Right"},
        std::pair{A::LowerLeft, "LowerLeft"}, std::pair{A::Lower, "Lower"},   std::pair{A::LowerRight, "LowerRight"}};
}

class Text : public Graphic {
    ENGINE_REFLECTED(Text)
public:
    Text() { touchTarget = false; }

    std::string text;
    std::string font = "DejaVuSans";  // file name without ".ttf" in the font directories
    float fontSize = 48.f;            // canvas units
    TextAlignment alignment = TextAlignment::Center;
    Color outlineColor{0.f, 0.f, 0.f, 1.f};
    float outlineWidth = 0.f;  // canvas units; 0 draws no outline
    float lineSpacing = 1.f;   // multiple of the font's line height

    static void describe(Fields<Text>& f);
};

}  // namespace engine
