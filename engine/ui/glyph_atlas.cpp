/*
 * Packs glyph bitmaps left to right on shelves that stack upwards, each shelf as tall as its
 * tallest glyph. Single glyphs are not removed; when insert() fails the pixels and revision stay
 * as they were, and clear() starts over.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kGap = 1;  // empty texels between glyphs so filtering never picks up a neighbour
}

GlyphAtlas::GlyphAtlas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size, 0) {}

bool GlyphAtlas::insert(int width, int height, const std::uint8_t* rows, int pitch, glm::ivec2& position) {
    if (width + kGap > size_ || height + kGap > size_) return false;
    if (cursorX_ + width + kGap > size_) {
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        cursorX_ = 0;
    }
    if (shelfY_ + height + kGap > size_) return false;
    position = {cursorX_ + kGap, shelfY_ + kGap};
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* src = rows + static_cast<std::ptrdiff_t>(r) * pitch;
        // Source rows run downwards and atlas rows upwards, so row 0 of a glyph 10 high lands in
        // atlas row position.y + 9.
        std::uint8_t* dst = &pixels_[static_cast<std::size_t>(position.y + height - 1 - r) * size_ + position.x];
        std::memcpy(dst, src, static_cast<std::size_t>(width));
    }
    cursorX_ += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height + kGap);
    ++revision_;
    return true;
}

void GlyphAtlas::clear() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    shelfY_ = shelfHeight_ = cursorX_ = 0;
    ++revision_;
}

}  // namespace engine
