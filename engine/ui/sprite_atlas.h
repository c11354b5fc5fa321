#pragma once
// The interface pictures, painted by our own code at load time from signed
// distance shapes: buttons, coins, stars and the icons of locks, rockets,
// sound and vibration switches and the pointing finger. The pixels are RGBA8
// with straight alpha, row 0 at the bottom, ready for upload.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct SpriteFrame {
    glm::vec2 uvMin{0.f};
    glm::vec2 uvMax{1.f};
    glm::ivec2 pixelSize{0};
};

class SpriteAtlas {
public:
    static constexpr int kCellSize = 160;  // pixels per picture

    // Paints every picture; the same every time.
    static SpriteAtlas generate();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Null for an unknown name.
    const SpriteFrame* find(const std::string& name) const;
    std::vector<std::string> names() const;
    // RGBA of one pixel, for tests and tools.
    std::uint32_t pixel(int x, int y) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::string, SpriteFrame> frames_;
    std::vector<std::string> order_;
};

}  // namespace engine
