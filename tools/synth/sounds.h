#pragma once
// The game's sounds, each a named signal; the name is the clip name the
// game's content uses (file "<name>.wav").
#include <string>
#include <vector>

#include "signal.h"

namespace synth {

struct Sound {
    std::string name;
    Signal signal;
};

std::vector<Sound> soundEffects();
// The board and battle music, each a seamless loop.
std::vector<Sound> musicLoops();

}  // namespace synth
