#pragma once
// One typeface read with FreeType: rasterises glyphs on demand at exact
// pixel sizes (and stroked outlines of them) into a shared GlyphAtlas, and
// lays out text in pixels.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine {

struct GlyphQuad {
    glm::vec2 min{0.f}, max{0.f};  // pixels, relative to the box's bottom-left
    glm::vec2 uvMin{0.f}, uvMax{0.f};
    bool outline = false;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;  // outlines first, then the fills on top
    glm::vec2 extent{0.f};         // width of the widest line, height of the block
};

class Font {
public:
    // Opens `path`; check ok() and error() afterwards.
    Font(FT_LibraryRec_* library, GlyphAtlas& atlas, std::string path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool ok() const { return face_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // Lays `text` out in a box of `box` pixels; `outline` is the stroke
    // radius in pixels (0: none). Glyph positions are whole pixels.
    TextLayoutResult layout(const std::string& text, int pixelSize, int outline, float lineSpacing,
                            TextAlignment alignment, glm::vec2 box);
    // Forgets rasterised glyphs after the atlas was cleared.
    void forgetGlyphs() { glyphs_.clear(); }
    // False when the atlas ran full during the last layout (it was cleared;
    // lay out again).
    bool atlasOverflowed() const { return overflowed_; }

private:
    struct Glyph {
        glm::ivec2 size{0}, bearing{0};  // bearing: left and top edge from the pen
        glm::vec2 uvMin{0.f}, uvMax{0.f};
        float advance = 0.f;
        unsigned index = 0;
    };
    const Glyph& glyph(char32_t codepoint, int pixelSize, int outline);
    void useSize(int pixelSize);

    GlyphAtlas& atlas_;
    std::string path_;
    std::string error_;
    FT_LibraryRec_* library_;
    FT_FaceRec_* face_ = nullptr;
    int currentSize_ = 0;
    bool overflowed_ = false;
    std::map<std::tuple<char32_t, int, int>, Glyph> glyphs_;
};

}  // namespace engine
