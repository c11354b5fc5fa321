/*
 * The clock advances first, the held gesture is ticked with that time, and its end starts the rest
 * stored when it began.
 */
#include "game/autoplay/gesture_player.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {
constexpr const char* WHO = "autoplay";
}  // namespace

void GesturePlayer::BeginFrame(double realSeconds) {
    _now += realSeconds;
    if (_gesture && _gesture->tick(_now)) {
        _gesture.reset();
        Rest(_rest);
    }
}

void GesturePlayer::Drag(WorldPoint from, WorldPoint to, float seconds, double rest) {
    _gesture = std::make_unique<PointerDrag>(_input, WHO, std::move(from), std::move(to), _now, seconds);
    _rest = rest;
}

void GesturePlayer::Tap(glm::vec2 screenPoint, double rest) {
    _gesture = std::make_unique<PointerTap>(_input, screenPoint);
    _rest = rest;
}

// The later end wins: at 10 s with a rest until 12, Rest(1) leaves 12.
void GesturePlayer::Rest(double seconds) { _restUntil = std::max(_restUntil, _now + seconds); }

}  // namespace game
