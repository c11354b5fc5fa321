#pragma once
// The autoplaying player's hand: plays one pointer gesture at a time (the
// same drags and taps the input-script commands make) on its own clock of
// real seconds, and rests between gestures as a hand would, so what the
// game shows after a move is on screen before the next is decided.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/platform/input/input_script.h"
#include "game/merge/pointer_gestures.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

class GesturePlayer {
public:
    explicit GesturePlayer(engine::Input& input) : _input(input) {}

    // Once per frame, before the input is read: the clock moves on by the
    // frame's real seconds and the running gesture plays its next step.
    void BeginFrame(double realSeconds);
    // A gesture plays or the rest after it has not passed.
    bool IsBusy() const { return _gesture || _now < _restUntil; }
    double Now() const { return _now; }

    // Each starts at once (its press happens now) and is followed by `rest`
    // seconds in which the hand stays still.
    void Drag(WorldPoint from, WorldPoint to, float seconds, double rest);
    void Tap(glm::vec2 screenPoint, double rest);
    // The hand stays still for `seconds` from now.
    void Rest(double seconds);

private:
    engine::Input& _input;
    std::unique_ptr<engine::ScriptAction> _gesture;
    double _now = 0;
    double _rest = 0;  // after the running gesture
    double _restUntil = 0;
};

}  // namespace game
