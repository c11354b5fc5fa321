#pragma once
// Internal: PNG files through stb_image_write.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

// Rows from the top, 4 bytes per pixel; false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine::detail
