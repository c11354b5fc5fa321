#pragma once
// A filled rectangle, rounded rectangle or circle, plain or with a picture
// from the sprite atlas, optionally filled only in part.
#include <array>
#include <string>
#include <utility>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageShape { Rectangle, Rounded, Circle };
constexpr auto enumNames(ImageShape) {
    return std::array{std::pair{ImageShape::Rectangle, "Rectangle"}, std::pair{ImageShape::Rounded, "Rounded"},
                      std::pair{ImageShape::Circle, "Circle"}};
}

// Horizontal fills from the left, vertical from the bottom, radial clockwise from the top.
enum class FillMethod { None, Horizontal, Vertical, Radial };
constexpr auto enumNames(FillMethod) {
    return std::array{std::pair{FillMethod::None, "None"}, std::pair{FillMethod::Horizontal, "Horizontal"},
                      std::pair{FillMethod::Vertical, "Vertical"}, std::pair{FillMethod::Radial, "Radial"}};
}

class Image : public Graphic {
    ENGINE_REFLECTED(Image)
public:
    std::string sprite;  // name in the sprite atlas; empty draws the plain colour
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0.f;  // canvas units, for Rounded
    float softness = 0.f;      // edge blur in canvas units (soft shadows)
    float shade = 0.f;         // 0..1: how much darker the bottom edge is than the top
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.f;       // 0..1 of the shape that is drawn
    bool preserveAspect = false;  // fit the sprite inside the rectangle without stretching

    static void describe(Fields<Image>& f);
};

}  // namespace engine
