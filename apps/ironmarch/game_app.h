#pragma once
// Builds the engine with the modules a run needs and runs its frame loop.
#include <string>

#include "apps/ironmarch/options.h"

namespace ironmarch {

// Every input-script command the program reads, one per line with its
// arguments and what it does, from the table the script reader checks
// lines against.
std::string scriptCommandsHelp();

// Returns the process exit code: 0 on a normal quit, 1 when the run could not
// start (no display, a second instance, bad content or script).
int runGame(const Options& options);

}  // namespace ironmarch
