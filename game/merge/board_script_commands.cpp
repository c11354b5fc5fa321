#include "game/merge/board_script_commands.h"

#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "engine/platform/input/input_script.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/merge/cell.h"
#include "game/merge/merger.h"

namespace game {

namespace {

using WorldPoint = std::function<glm::vec3()>;

// The reader names the file and line; this names the command.
std::string At(const engine::ScriptLine& line) { return "\"" + line.command + "\""; }

glm::vec2 ToScreen(const engine::ScriptLine& line, const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) throw engine::ScriptError(At(line) + ": no camera draws, so a world point has no screen point");
    const glm::vec3 screen = camera->worldToScreenPoint(world);
    if (screen.z <= 0.f) throw engine::ScriptError(At(line) + ": the world point is behind the main camera");
    return {screen.x, screen.y};
}

glm::vec3 Vec(const engine::ScriptLine& line, std::size_t first) {
    return {engine::InputScript::number(line, first), engine::InputScript::number(line, first + 1),
            engine::InputScript::number(line, first + 2)};
}

float Seconds(const engine::ScriptLine& line, std::size_t index) {
    const float seconds = engine::InputScript::number(line, index);
    if (seconds < 0.f) throw engine::ScriptError(At(line) + ": SECONDS must be 0 or more");
    return seconds;
}

Merger& Field(const engine::ScriptLine& line) {
    Merger* merger = engine::Engine::current().scenes().findObjectOfType<Merger>();
    if (!merger) throw engine::ScriptError(At(line) + ": no merge field in the loaded scenes");
    return *merger;
}

WorldPoint CellPoint(const engine::ScriptLine& line, std::size_t index) {
    const std::string& text = line.args.at(index);
    std::size_t used = 0;
    int cellIndex = -1;
    try {
        cellIndex = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    const std::vector<Cell*> cells = Field(line).GetCellsArray();
    if (used != text.size() || cellIndex < 0 || cellIndex >= static_cast<int>(cells.size()) ||
        !cells[static_cast<std::size_t>(cellIndex)])
        throw engine::ScriptError(At(line) + ": \"" + text + "\" is no cell of the field (0.." +
                                  std::to_string(cells.size()) + ")");
    const engine::Handle<Cell> cell(cells[static_cast<std::size_t>(cellIndex)]);
    return [cell, fallback = cell->GetUnitPosition()] {
        const Cell* alive = cell.get();
        return alive ? alive->GetUnitPosition() : fallback;
    };
}

WorldPoint DestroyPlacePoint(const engine::ScriptLine& line) {
    DestroyingPlace* place = Field(line).GetDestroyingPlace();
    if (!place) throw engine::ScriptError(At(line) + ": the merge field has no destroy place");
    const engine::Handle<DestroyingPlace> handle(place);
    return [handle, fallback = place->transform().position()] {
        const DestroyingPlace* alive = handle.get();
        return alive ? alive->transform().position() : fallback;
    };
}

// Press at the start, a straight move in screen space between the two world
// points' projections over the duration, release at the end. The points are
// projected again every frame, so a moving camera is followed.
class WorldDrag final : public engine::ScriptAction {
public:
    WorldDrag(engine::Input& input, engine::ScriptLine line, WorldPoint from, WorldPoint to, float seconds)
        : _input(input), _line(std::move(line)), _from(std::move(from)), _to(std::move(to)), _seconds(seconds) {
        _input.pointerDown(ToScreen(_line, _from()));
    }

    bool tick(double now) override {
        const double progress = _seconds > 0.f ? (now - _line.time) / _seconds : 1.0;
        if (progress >= 1.0 - 1e-9) {
            const glm::vec2 end = ToScreen(_line, _to());
            _input.pointerMove(end);
            _input.pointerUp(end);
            return true;
        }
        const float t = static_cast<float>(progress);
        _input.pointerMove(ToScreen(_line, _from()) * (1.f - t) + ToScreen(_line, _to()) * t);
        return false;
    }

private:
    engine::Input& _input;
    engine::ScriptLine _line;
    WorldPoint _from, _to;
    float _seconds;
};

// A press and, one frame later, a release at the same screen point: a tap.
class Tap final : public engine::ScriptAction {
public:
    Tap(engine::Input& input, glm::vec2 point) : _input(input), _point(point) { _input.pointerDown(_point); }
    bool tick(double) override {
        _input.pointerUp(_point);
        return true;
    }

private:
    engine::Input& _input;
    glm::vec2 _point;
};

// The screen centre of the first active button whose object is named `name`.
glm::vec2 ButtonPoint(const engine::ScriptLine& line, const std::string& name) {
    for (engine::Button* button : engine::Engine::current().scenes().findObjectsOfType<engine::Button>()) {
        if (button->object().name() != name || !button->isActiveAndEnabled()) continue;
        const auto* rect = button->object().getComponent<engine::RectTransform>();
        if (!rect) continue;
        glm::vec2 corners[4];
        rect->screenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    throw engine::ScriptError(At(line) + ": no shown button is named \"" + name + "\"");
}

}  // namespace

void AddBoardScriptCommands(engine::InputScript& script, engine::Input& input) {
    using Action = std::unique_ptr<engine::ScriptAction>;
    engine::Input* in = &input;
    script.addCommand("press-world", {"X", "Y", "Z"}, "pointer down over the world point (X, Y, Z)",
                      [in](const engine::ScriptLine& line) {
        in->pointerDown(ToScreen(line, Vec(line, 0)));
        return Action();
    });
    script.addCommand("tap-world", {"X", "Z"}, "tap the ground at the world point (X, 0, Z)",
                      [in](const engine::ScriptLine& line) -> Action {
                          const glm::vec3 ground(engine::InputScript::number(line, 0), 0.f,
                                                 engine::InputScript::number(line, 1));
                          return std::make_unique<Tap>(*in, ToScreen(line, ground));
                      });
    script.addCommand("press-button", {"NAME"}, "tap the middle of the shown button whose object is named NAME",
                      [in](const engine::ScriptLine& line) -> Action {
                          return std::make_unique<Tap>(*in, ButtonPoint(line, line.args.at(0)));
                      });
    script.addCommand("drag-world", {"X0", "Y0", "Z0", "X1", "Y1", "Z1", "SECONDS"},
                      "press over world point 0, move to point 1 over SECONDS, release",
                      [in](const engine::ScriptLine& line) -> Action {
                          const glm::vec3 from = Vec(line, 0), to = Vec(line, 3);
                          return std::make_unique<WorldDrag>(
                              *in, line, [from] { return from; }, [to] { return to; }, Seconds(line, 6));
                      });
    script.addCommand("drag-cell", {"FROM", "TO", "SECONDS"},
                      "drag from the squad point of cell FROM to that of cell TO over SECONDS",
                      [in](const engine::ScriptLine& line) -> Action {
                          return std::make_unique<WorldDrag>(*in, line, CellPoint(line, 0), CellPoint(line, 1),
                                                             Seconds(line, 2));
                      });
    script.addCommand("drag-cell-destroy", {"FROM", "SECONDS"}, "drag from cell FROM to the destroy place over SECONDS",
                      [in](const engine::ScriptLine& line) -> Action {
                          return std::make_unique<WorldDrag>(*in, line, CellPoint(line, 0), DestroyPlacePoint(line),
                                                             Seconds(line, 1));
                      });
}

}  // namespace game
