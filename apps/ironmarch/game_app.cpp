#include "apps/ironmarch/game_app.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "engine/platform/input/input_script.h"

namespace ironmarch {

namespace {

constexpr float kFixedStep = 1.f / 60.f;

int fail(const std::string& message) {
    std::fprintf(stderr, "ironmarch: %s\n", message.c_str());
    return 1;
}

}  // namespace

int runGame(const Options& options) {
    engine::Engine engine;
    if (options.seed != 0) engine.random().seed(options.seed);

    // The script feeds the input module, so it runs first in each frame.
    auto input = std::make_unique<engine::Input>();
    engine::InputScript* script = nullptr;
    try {
        if (options.inputScript) {
            script = engine.addModule(std::make_unique<engine::InputScript>(
                *input, engine::loadInputScript(*options.inputScript), *options.inputScript));
            script->validate();
        }
    } catch (const engine::ScriptError& e) {
        return fail(e.what());
    }
    engine.addModule(std::move(input));

    if (!options.headless) return fail("the window is not available yet; run with --headless");

    try {
        for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            engine.runFrame(kFixedStep);
            if (script && script->quitRequested()) break;
            if (options.frames < 0 && !script) break;  // nothing can end a headless run but a script
        }
    } catch (const engine::ScriptError& e) {
        return fail(e.what());
    }
    return 0;
}

}  // namespace ironmarch
