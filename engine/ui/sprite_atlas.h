#pragma once
// The interface pictures, painted by our own code from signed distance
// shapes when the game is built (tools/sprite_baker): buttons, coins, stars and the icons of locks, rockets,
// sound and vibration switches and the pointing finger. The pixels are RGBA8
// with straight alpha, row 0 at the bottom, ready for upload. Pictures made
// at run time (drawn offscreen, say) can be added under their own names.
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
    glm::ivec2 pixelOrigin{0};  // bottom-left pixel in the atlas
};

class SpriteAtlas {
public:
    static constexpr int kCellSize = 160;  // pixels per picture

    // Every picture, as painted when the game was built (the same pixels as
    // paint(), without the painting's cost at start-up).
    static SpriteAtlas generate();
    // Paints every picture; the same every time. The build's sprite baker
    // runs it to make what generate() returns.
    static SpriteAtlas paint();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Adds a straight-alpha RGBA picture (rows from the top) under `name`,
    // growing the atlas upwards; the frames of earlier pictures keep their
    // pixels and get new coordinates. A name added again with the same size
    // is repainted in place. Bumps revision().
    void add(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgbaRowsFromTop);
    // Changes with every add, so an uploaded copy knows it is stale.
    std::uint64_t revision() const { return revision_; }
    // Null for an unknown name.
    const SpriteFrame* find(const std::string& name) const;
    std::vector<std::string> names() const;
    // RGBA of one pixel, for tests and tools.
    std::uint32_t pixel(int x, int y) const;

private:
    // The atlas with every picture's frame and no pixels painted yet.
    static SpriteAtlas layOut();

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::string, SpriteFrame> frames_;
    std::vector<std::string> order_;
    std::uint64_t revision_ = 0;
    // Where the next added picture goes: the open shelf's bottom row, the
    // next free column in it and its height so far.
    int shelfY_ = 0, shelfX_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
