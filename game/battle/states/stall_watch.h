#pragma once
// Tells when a marching unit has come to a standstill: it has moved less than
// a hand's breadth over the ground for STALL_SECONDS of game time. A march
// that ends where no opponent is in reach (the end of the field, or the goal
// of the army with a tower left standing off to the side) would otherwise
// hold the battle open for ever.
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class StallWatch {
public:
    static constexpr float STALL_SECONDS = 2.f;
    static constexpr float HEADWAY = 0.1f;

    void Reset(glm::vec3 position) {
        _mark = position;
        _secondsStill = 0.f;
    }

    // Once a check, with the game time since the last one: true while the
    // unit has stood still for STALL_SECONDS or more.
    bool IsStalled(glm::vec3 position, float seconds) {
        if (glm::length(glm::vec2(position.x - _mark.x, position.z - _mark.z)) >= HEADWAY) {
            Reset(position);
            return false;
        }
        _secondsStill += seconds;
        return _secondsStill >= STALL_SECONDS;
    }

private:
    glm::vec3 _mark{0.f};
    float _secondsStill = 0.f;
};

}  // namespace game
