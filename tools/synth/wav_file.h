#pragma once
// Writes a signal as a 16-bit PCM mono WAV file, byte for byte the same on
// every run.
#include <string>

#include "signal.h"

namespace synth {

bool writeWav(const std::string& path, const Signal& signal);

}  // namespace synth
