// The input-script reader on any text: parsed, checked, and when it passes,
// played on the fixed step. The check refuses with a ScriptError naming the
// file; a script it passes plays its built-in commands without an error,
// and one that plays its lines within ten seconds ends the run by itself
// soon after, quit line or not.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/input/input.h"
#include "engine/platform/input/input_script.h"

namespace {

constexpr const char* kFile = "fuzz.script";
constexpr double kStep = 1.0 / 60.0;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// The last moment a line or a hold of `lines` asks for.
double lastMoment(const std::vector<engine::ScriptLine>& lines) {
    double last = 0;
    for (const engine::ScriptLine& line : lines) {
        last = std::max(last, line.time);
        if (line.command == "hold") last = std::max(last, line.time + engine::InputScript::number(line, 1));
    }
    return last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Engine engine;
    auto ownedInput = std::make_unique<engine::Input>();
    engine::InputScript* script = nullptr;
    double last = 0;
    try {
        std::vector<engine::ScriptLine> lines = engine::parseInputScript(text, kFile);
        script = engine.addModule(std::make_unique<engine::InputScript>(*ownedInput, lines, kFile));
        engine.addModule(std::move(ownedInput));
        script->validate();
        last = lastMoment(lines);
    } catch (const engine::ScriptError& e) {
        require(std::string(e.what()).starts_with(kFile));
        return 0;
    }
    if (last > 10) return 0;
    const int frames = static_cast<int>((last + engine::kEndGraceSeconds + 1) / kStep);
    for (int frame = 0; frame < frames && !script->quitRequested(); ++frame) engine.runFrame(static_cast<float>(kStep));
    require(script->quitRequested());
    return 0;
}
