/*
 * Turns script lines into pointer input aimed at world points, cells, buttons and the destroy
 * place. A handler reads its words, finds its target in the scenes loaded at that moment, and then
 * either sends the event at once or returns a tap or drag action. A bad word or an absent target
 * ends in a ScriptError that carries the command's name, thrown before any event is sent.
 */
#include "game/merge/board_script_commands.h"

#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "engine/platform/input/input_script.h"
#include "game/merge/cell.h"
#include "game/merge/merger.h"
#include "game/merge/pointer_gestures.h"

namespace game {

namespace {

// The reader names the file and line; this names the command.
std::string At(const engine::ScriptLine& line) { return "\"" + line.command + "\""; }

// Reads three words in a row as x, y and z, starting at word `first`: with first = 3 it takes
// words 3, 4 and 5.
glm::vec3 Vec(const engine::ScriptLine& line, std::size_t first) {
    return {engine::InputScript::number(line, first), engine::InputScript::number(line, first + 1),
            engine::InputScript::number(line, first + 2)};
}

float Seconds(const engine::ScriptLine& line, std::size_t index) {
    const float seconds = engine::InputScript::number(line, index);
    if (seconds < 0.f) throw engine::ScriptError(At(line) + ": SECONDS must be 0 or more");
    return seconds;
}

// Searched for again on each call, so no reference is kept from one command to the next across a
// scene change.
Merger& Field(const engine::ScriptLine& line) {
    Merger* merger = engine::Engine::current().scenes().findObjectOfType<Merger>();
    if (!merger) throw engine::ScriptError(At(line) + ": no merge field in the loaded scenes");
    return *merger;
}

// Accepts a word only if the whole of it is the index of a present cell. "3x" fails because stoi
// uses one of its two characters, "-1" fails the range test, and a null entry in the array is
// refused too.
WorldPoint CellPoint(const engine::ScriptLine& line, std::size_t index) {
    const std::string& text = line.args.at(index);
    std::size_t used = 0;
    int cellIndex = -1;
    try {
        cellIndex = std::stoi(text, &used);
    } catch (const std::exception&) {
        // A word with no leading number, or one too big for int, lands here. An empty word then
        // passes the length test (0 == 0) but is still refused, since cellIndex stays -1.
        used = 0;
    }
    const std::vector<Cell*> cells = Field(line).GetCellsArray();
    if (used != text.size() || cellIndex < 0 || cellIndex >= static_cast<int>(cells.size()) ||
        !cells[static_cast<std::size_t>(cellIndex)])
        throw engine::ScriptError(At(line) + ": \"" + text + "\" is no cell of the field (0.." +
                                  std::to_string(cells.size()) + ")");
    return CellUnitPoint(*cells[static_cast<std::size_t>(cellIndex)]);
}

WorldPoint DestroyPoint(const engine::ScriptLine& line) {
    DestroyingPlace* place = Field(line).GetDestroyingPlace();
    if (!place) throw engine::ScriptError(At(line) + ": the merge field has no destroy place");
    return DestroyPlacePoint(*place);
}

// Works in screen coordinates, unlike the cell and destroy points, so its result goes to a tap
// without projection.
glm::vec2 ButtonPoint(const engine::ScriptLine& line, const std::string& name) {
    if (const std::optional<glm::vec2> centre = ShownButtonCentre(name)) return *centre;
    throw engine::ScriptError(At(line) + ": no shown button is named \"" + name + "\"");
}

std::unique_ptr<engine::ScriptAction> Drag(engine::Input& input, const engine::ScriptLine& line, WorldPoint from,
                                           WorldPoint to, float seconds) {
    return std::make_unique<PointerDrag>(input, At(line), std::move(from), std::move(to), line.time, seconds);
}

}  // namespace

// The handlers keep a pointer to `input`, so it must outlive their use by the script.
void AddBoardScriptCommands(engine::InputScript& script, engine::Input& input) {
    using Action = std::unique_ptr<engine::ScriptAction>;
    engine::Input* in = &input;
    script.addCommand("press-world", {"X", "Y", "Z"}, "pointer down over the world point (X, Y, Z)",
                      [in](const engine::ScriptLine& line) {
        // Sends the press alone: the pointer stays down until something else releases it. The
        // empty Action says there is nothing left to run.
        in->pointerDown(WorldToScreen(At(line), Vec(line, 0)));
        return Action();
    });
    script.addCommand("tap-world", {"X", "Z"}, "tap the ground at the world point (X, 0, Z)",
                      [in](const engine::ScriptLine& line) -> Action {
                          // The two words are x and z with the height fixed at 0, so "3 5" aims at
                          // (3, 0, 5).
                          const glm::vec3 ground(engine::InputScript::number(line, 0), 0.f,
                                                 engine::InputScript::number(line, 1));
                          return std::make_unique<PointerTap>(*in, WorldToScreen(At(line), ground));
                      });
    script.addCommand("press-button", {"NAME"}, "tap the middle of the shown button whose object is named NAME",
                      [in](const engine::ScriptLine& line) -> Action {
                          return std::make_unique<PointerTap>(*in, ButtonPoint(line, line.args.at(0)));
                      });
    script.addCommand("drag-world", {"X0", "Y0", "Z0", "X1", "Y1", "Z1", "SECONDS"},
                      "press over world point 0, move to point 1 over SECONDS, release",
                      [in](const engine::ScriptLine& line) -> Action {
                          const glm::vec3 from = Vec(line, 0), to = Vec(line, 3);
                          // A drag takes functions that yield points, so the two fixed points are
                          // wrapped in lambdas that return copies.
                          return Drag(
                              *in, line, [from] { return from; }, [to] { return to; }, Seconds(line, 6));
                      });
    script.addCommand("drag-cell", {"FROM", "TO", "SECONDS"},
                      "drag from the squad point of cell FROM to that of cell TO over SECONDS",
                      [in](const engine::ScriptLine& line) -> Action {
                          // C++ leaves the order of these argument calls open, so if several words
                          // are bad, either error may be the one reported.
                          return Drag(*in, line, CellPoint(line, 0), CellPoint(line, 1), Seconds(line, 2));
                      });
    script.addCommand("drag-cell-destroy", {"FROM", "SECONDS"}, "drag from cell FROM to the destroy place over SECONDS",
                      [in](const engine::ScriptLine& line) -> Action {
                          return Drag(*in, line, CellPoint(line, 0), DestroyPoint(line), Seconds(line, 1));
                      });
}

}  // namespace game
