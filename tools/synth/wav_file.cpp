/*
 * Builds the complete WAV image in memory, header first and then the samples, and writes it to
 * disk in one call.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {

bool writeWav(const std::string& path, const Signal& signal) {
    std::vector<char> out;
    // Appends the low bytes of v, least significant first, as RIFF needs whatever the host's byte
    // order.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const auto data = static_cast<std::uint32_t>(signal.samples().size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte preamble: 44 header bytes less 8, plus the samples.
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (float v : signal.samples()) {
        // Without the clamp, a sample of 2.0 would become 65534 and wrap to -2 in 16 bits.
        const auto pcm = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
        put(static_cast<std::uint16_t>(pcm), 2);
    }
    // Text mode on Windows would expand each 0x0A byte to two and corrupt the samples.
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

}  // namespace synth
