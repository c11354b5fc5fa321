// The game program: parses the command line and runs the game.
#include "apps/ironmarch/game_app.h"
#include "apps/ironmarch/options.h"
#include "engine/platform/memory/huge_page_heap.h"

int main(int argc, char** argv) {
    // Before anything fills the heap; without huge pages the game runs the same.
    engine::reserveHugePageHeap(engine::kBattleHeapReserve);
    int exitCode = 0;
    const auto options = ironmarch::parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    return ironmarch::runGame(*options);
}
