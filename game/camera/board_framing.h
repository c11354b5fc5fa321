#pragma once
// Where a perspective camera of a fixed turn and lens must stand so that a
// box fills as much of a part of the screen as it can, centred in it. The
// board-phase camera uses it to show the whole field in the space the
// interface leaves, whatever the window's shape. Pure geometry.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

struct FramingLens {
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // the camera looks along its +z
    float verticalFieldOfView = 60.f;        // degrees
    float aspect = 1.f;                      // width over height of the whole screen
    float nearClip = 0.3f;
};

// The part of the screen to fill, as shares of its width and height from
// the bottom-left corner (0..1 each, min below max).
struct ScreenShare {
    glm::vec2 min{0.f};
    glm::vec2 max{1.f};
};

// The camera position nearest the box at which every corner of the box
// [boxMin, boxMax] projects inside `viewport`; along the other screen axis
// the box is centred. `reference` is any point in front of which the box
// lies (the camera's authored position): the answer moves from it along the
// camera's own axes only.
glm::vec3 FramingPosition(const FramingLens& lens, const glm::vec3& boxMin, const glm::vec3& boxMax,
                          const ScreenShare& viewport, const glm::vec3& reference);

}  // namespace game
