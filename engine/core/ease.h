#pragma once
// Easing curves for tweens: map normalised time 0..1 to progress. Every curve
// starts at 0 and ends at 1; the back curves overshoot in between. Pure
// functions, usable from any thread.
#include <array>
#include <utility>

namespace engine {

enum class Ease {
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    BackIn,
    BackOut,
    BounceOut,
};
constexpr auto enumNames(Ease) {
    return std::array{std::pair{Ease::Linear, "Linear"},       std::pair{Ease::SineIn, "SineIn"},
                      std::pair{Ease::SineOut, "SineOut"},     std::pair{Ease::SineInOut, "SineInOut"},
                      std::pair{Ease::QuadIn, "QuadIn"},       std::pair{Ease::QuadOut, "QuadOut"},
                      std::pair{Ease::QuadInOut, "QuadInOut"}, std::pair{Ease::CubicIn, "CubicIn"},
                      std::pair{Ease::CubicOut, "CubicOut"},   std::pair{Ease::CubicInOut, "CubicInOut"},
                      std::pair{Ease::BackIn, "BackIn"},       std::pair{Ease::BackOut, "BackOut"},
                      std::pair{Ease::BounceOut, "BounceOut"}};
}

// The easing a tween gets unless it asks for another.
inline constexpr Ease kDefaultEase = Ease::QuadOut;

// Progress along `ease` at normalised time t (clamped to 0..1).
float easeValue(Ease ease, float t);

}  // namespace engine
