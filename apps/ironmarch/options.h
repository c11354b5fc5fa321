#pragma once
// The command line of the game program.
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace ironmarch {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the player or the script quits
    unsigned long long seed = 0;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<std::string> inputScript;
    bool demo = false;
    glm::ivec2 windowSize{540, 960};
    bool fullscreen = false;
    bool cheats = false;       // the developers' cheats screen and keys
    std::optional<int> level;  // a level scene opened on its own
    // The game plays itself; with autoplayLevels it quits once that level is won.
    bool autoplay = false;
    std::optional<int> autoplayLevels;
    // Print the start-up phases at the first interactive board frame, then quit.
    bool startupTiming = false;
};

// Parses argv; on --help/--version or a bad flag prints and returns the exit code.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode);

}  // namespace ironmarch
