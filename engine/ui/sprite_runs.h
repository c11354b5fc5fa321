#pragma once
// Internal: RGBA pixels packed as runs, the form in which the sprite baker
// hands the painted atlas to the build. A packet starts with one byte: with
// the top bit set, the next pixel repeated (byte & 0x7f) + 1 times; without
// it, byte + 1 pixels as they are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

std::string packSpriteRuns(const std::vector<std::uint8_t>& rgba);
// False when the packets do not fill `rgba` exactly.
bool unpackSpriteRuns(const unsigned char* packed, std::size_t size, std::vector<std::uint8_t>& rgba);

}  // namespace engine::detail
