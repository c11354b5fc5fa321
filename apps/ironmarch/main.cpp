// The game program: parses the command line and runs the game.
#include "apps/ironmarch/game_app.h"
#include "apps/ironmarch/options.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = ironmarch::parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    return ironmarch::runGame(*options);
}
