#pragma once
// Pointer gestures as a player's finger makes them, fed to engine::Input so
// the game sees its real camera and input path: a drag between two world
// points and a tap on a screen point. The input-script commands and the
// autoplaying player both play them, so a scripted run and an autoplayed one
// touch the game the same way.
//
// Gestures are script actions: built at the moment they start (the press
// happens then) and ticked every frame with the seconds of real time since
// a fixed start, until tick() reports that the release has happened.
// Failures (no camera, a point behind it) throw engine::ScriptError whose
// text begins with the `who` the gesture was given.
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/platform/input/input_script.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

class Cell;
class DestroyingPlace;

// A world point read anew at every frame of a gesture.
using WorldPoint = std::function<glm::vec3()>;

// `world` through the main camera, in pixels from the bottom-left.
glm::vec2 WorldToScreen(const std::string& who, const glm::vec3& world);

// The squad point of the cell, or the place of the destroy spot, followed
// while it exists and kept where it was last seen once it is gone.
WorldPoint CellUnitPoint(const Cell& cell);
WorldPoint DestroyPlacePoint(const DestroyingPlace& place);

// The screen centre of the first active button whose object is named
// `name`; none when no such button is shown.
std::optional<glm::vec2> ShownButtonCentre(const std::string& name);

// Press over `from` at the start, a straight move in screen space between
// the two points' projections over `seconds`, release over `to` at the end.
// The points are projected again every frame, so a moving camera is followed.
class PointerDrag final : public engine::ScriptAction {
public:
    PointerDrag(engine::Input& input, std::string who, WorldPoint from, WorldPoint to, double startTime, float seconds);
    bool tick(double now) override;

private:
    engine::Input& _input;
    std::string _who;
    WorldPoint _from, _to;
    double _startTime;
    float _seconds;
};

// A press and, one frame later, a release at the same screen point.
class PointerTap final : public engine::ScriptAction {
public:
    PointerTap(engine::Input& input, glm::vec2 point);
    bool tick(double) override;

private:
    engine::Input& _input;
    glm::vec2 _point;
};

}  // namespace game
