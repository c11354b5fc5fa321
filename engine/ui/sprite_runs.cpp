/*
 * Packs RGBA pixels into run and literal packets and unpacks them again. Packing walks the pixels
 * once, taking a run where neighbours match and otherwise a literal that stops before the next
 * matching pair. Unpacking writes into a buffer the caller has already sized, as that size decides
 * whether it succeeds.
 */
#include "engine/ui/sprite_runs.h"

#include <algorithm>
#include <cstring>

namespace engine::detail {

namespace {

// The header keeps the count less one in seven bits, so a longer stretch carries on in a new
// packet.
constexpr std::size_t kLongest = 128;

bool samePixel(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, 4) == 0; }

}  // namespace

std::string packSpriteRuns(const std::vector<std::uint8_t>& rgba) {
    std::string out;
    const std::size_t pixels = rgba.size() / 4;
    auto at = [&rgba](std::size_t i) { return &rgba[i * 4]; };
    std::size_t i = 0;
    while (i < pixels) {
        std::size_t run = 1;
        while (i + run < pixels && run < kLongest && samePixel(at(i), at(i + run))) ++run;
        if (run > 1) {
            // Five equal pixels give 0x80 | 4 = 0x84, then one pixel's four bytes.
            out += static_cast<char>(0x80 | (run - 1));
            out.append(reinterpret_cast<const char*>(at(i)), 4);
            i += run;
            continue;
        }
        // Pixels as they are, up to the next pair of equal ones.
        std::size_t literal = 1;
        while (i + literal < pixels && literal < kLongest &&
               !(i + literal + 1 < pixels && samePixel(at(i + literal), at(i + literal + 1))))
            ++literal;
        out += static_cast<char>(literal - 1);
        out.append(reinterpret_cast<const char*>(at(i)), literal * 4);
        i += literal;
    }
    return out;
}

bool unpackSpriteRuns(const unsigned char* packed, std::size_t size, std::vector<std::uint8_t>& rgba) {
    std::size_t read = 0, written = 0;
    while (read < size) {
        const unsigned char header = packed[read++];
        const std::size_t count = (header & 0x7f) + 1u;
        const bool repeated = header & 0x80;
        const std::size_t bytes = repeated ? 4 : count * 4;
        // Tested before copying, so a packet cut short or too big for the rest of `rgba` writes
        // nothing; earlier packets stay written.
        if (size - read < bytes || rgba.size() - written < count * 4) return false;
        if (repeated) {
            for (std::size_t k = 0; k < count; ++k) std::memcpy(&rgba[written + k * 4], packed + read, 4);
        } else {
            std::memcpy(&rgba[written], packed + read, bytes);
        }
        read += bytes;
        written += count * 4;
    }
    return written == rgba.size();
}

}  // namespace engine::detail
