#pragma once
// An RGBA picture in memory (8 bits per channel, rows from the top). The
// renderer uploads it on first use and drops the upload with the texture.
#include <cstdint>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t id() const { return id_; }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
};

}  // namespace engine
