#pragma once
// One 8-bit coverage texture that rasterised glyphs are packed into, in
// shelves. Row 0 is the bottom, like the sprite atlas.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);

    int size() const { return size_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Copies a top-down bitmap in; false when it does not fit any more.
    bool insert(int width, int height, const std::uint8_t* rows, int pitch, glm::ivec2& position);
    void clear();
    // Bumped on every change, so an uploader knows when to refresh.
    std::uint64_t revision() const { return revision_; }

private:
    int size_;
    std::vector<std::uint8_t> pixels_;
    int shelfY_ = 0, shelfHeight_ = 0, cursorX_ = 0;
    std::uint64_t revision_ = 1;
};

}  // namespace engine
