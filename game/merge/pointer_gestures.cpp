/*
 * Turns world points and buttons into screen positions and plays presses, moves and releases on
 * the engine's input. A gesture presses in its constructor and releases from tick, so the caller
 * must keep ticking it until it returns true or the pointer stays down. Drags read their end
 * points through WorldPoint functions on each tick, which lets them follow moving objects.
 */
#include "game/merge/pointer_gestures.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/merge/cell.h"
#include "game/merge/destroying_place.h"

namespace game {

glm::vec2 WorldToScreen(const std::string& who, const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) throw engine::ScriptError(who + ": no camera draws, so a world point has no screen point");
    const glm::vec3 screen = camera->worldToScreenPoint(world);
    // A point with no positive depth would still give x and y, but they would not be a place the
    // player can see.
    if (screen.z <= 0.f) throw engine::ScriptError(who + ": the world point is behind the main camera");
    return {screen.x, screen.y};
}

WorldPoint CellUnitPoint(const Cell& cell) {
    // The fallback is read once, when the function is made, and later calls do not update it. The
    // handle keeps the lambda from touching a destroyed cell.
    return [handle = engine::Handle<const Cell>(&cell), fallback = cell.GetUnitPosition()] {
        const Cell* alive = handle.get();
        return alive ? alive->GetUnitPosition() : fallback;
    };
}

WorldPoint DestroyPlacePoint(const DestroyingPlace& place) {
    return [handle = engine::Handle<const DestroyingPlace>(&place), fallback = place.transform().position()] {
        const DestroyingPlace* alive = handle.get();
        return alive ? alive->transform().position() : fallback;
    };
}

std::optional<glm::vec2> ShownButtonCentre(const std::string& name) {
    for (engine::Button* button : engine::Engine::current().scenes().findObjectsOfType<engine::Button>()) {
        if (button->object().name() != name || !button->isActiveAndEnabled()) continue;
        const auto* rect = button->object().getComponent<engine::RectTransform>();
        if (!rect) continue;
        glm::vec2 corners[4];
        rect->screenCorners(corners);
        // Corners 0 and 2 are opposite, so their average is the centre: (10, 10) and (30, 20) give
        // (20, 15).
        return (corners[0] + corners[2]) * 0.5f;
    }
    return std::nullopt;
}

PointerDrag::PointerDrag(engine::Input& input, std::string who, WorldPoint from, WorldPoint to, double startTime,
                         float seconds)
    : _input(input),
      _who(std::move(who)),
      _from(std::move(from)),
      _to(std::move(to)),
      _startTime(startTime),
      _seconds(seconds) {
    // Uses the members, because the parameters of the same meaning have been moved from by now.
    _input.pointerDown(WorldToScreen(_who, _from()));
}

bool PointerDrag::tick(double now) {
    // A duration of zero or less counts as complete, which avoids the division and releases on the
    // first tick. With a start of 2 and 0.5 seconds, a tick at 2.25 gives 0.5, halfway along.
    const double progress = _seconds > 0.f ? (now - _startTime) / _seconds : 1.0;
    // The small tolerance keeps rounding in the time values from delaying the release by a frame.
    if (progress >= 1.0 - 1e-9) {
        const glm::vec2 end = WorldToScreen(_who, _to());
        // Moves to the end before releasing, since the last tick may have left the pointer short
        // of the target.
        _input.pointerMove(end);
        _input.pointerUp(end);
        return true;
    }
    const float t = static_cast<float>(progress);
    _input.pointerMove(WorldToScreen(_who, _from()) * (1.f - t) + WorldToScreen(_who, _to()) * t);
    return false;
}

PointerTap::PointerTap(engine::Input& input, glm::vec2 point) : _input(input), _point(point) {
    _input.pointerDown(_point);
}

bool PointerTap::tick(double) {
    _input.pointerUp(_point);
    return true;
}

}  // namespace game
