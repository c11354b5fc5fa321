// The game program: parses the command line and runs the engine loop.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/engine.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: run until quit
    unsigned long long seed = 0;
};

int runHeadless(const Options& options) {
    engine::Engine engine;
    if (options.seed != 0) engine.random().seed(options.seed);
    const float step = 1.f / static_cast<float>(engine.time().targetFrameRate());
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) engine.runFrame(step);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Ironmarch: merge squads on the board, then march them into battle."};
    app.set_version_flag("--version", std::string("ironmarch ") + IRONMARCH_VERSION);
    Options options;
    app.add_flag("--headless", options.headless, "run without window or sound, on a fixed time step");
    app.add_option("--frames", options.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "seed of the game's random numbers (0: default seed)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "ironmarch: %s\nRun 'ironmarch --help' for the options.\n", e.what());
        return 2;
    }
    if (!options.headless) {
        std::fprintf(stderr, "ironmarch: the window is not available yet; run with --headless\n");
        return 1;
    }
    return runHeadless(options);
}
