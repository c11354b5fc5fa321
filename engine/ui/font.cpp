/*
 * Loads a font face with FreeType, renders glyphs on demand into a shared atlas and lays text out
 * as textured quads. layout() decodes the text, measures its lines, aligns the block in the box
 * and emits the quads, fetching each glyph through the cache in glyph(). The face holds one pixel
 * size at a time, so useSize() must run before metrics or glyphs are read. The library and the
 * atlas must outlive the font.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

namespace engine {

namespace {

// Decodes UTF-8; malformed bytes become U+FFFD so bad text never stops drawing.
std::vector<char32_t> decode(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow; a stray continuation byte gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the text. Only one byte is skipped, so
        // decoding resumes at the next.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9 it leaves 3, and the loop makes
        // (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 0x2) valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(valid ? cp : 0xFFFD);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

Font::Font(FT_LibraryRec_* library, GlyphAtlas& atlas, std::string path)
    : atlas_(atlas), path_(std::move(path)), library_(library) {
    FT_Face face = nullptr;
    // Failure does not throw: `face_` stays null, the message is kept, and layout() returns an
    // empty result.
    if (const FT_Error err = FT_New_Face(library_, path_.c_str(), 0, &face)) {
        error_ = "cannot read font file " + path_ + " (FreeType error " + std::to_string(err) + ")";
        return;
    }
    face_ = face;
}

Font::~Font() {
    if (face_) FT_Done_Face(face_);
}

void Font::useSize(int pixelSize) {
    if (currentSize_ == pixelSize) return;
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    currentSize_ = pixelSize;
}

// The outline width is part of the key, so a glyph and its outlined form are separate entries. A
// failed load is cached too and not tried again.
const Font::Glyph& Font::glyph(char32_t codepoint, int pixelSize, int outline) {
    const auto key = std::make_tuple(codepoint, pixelSize, outline);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    useSize(pixelSize);
    Glyph g;
    g.index = FT_Get_Char_Index(face_, codepoint);
    FT_Glyph ftGlyph = nullptr;
    if (FT_Load_Glyph(face_, g.index, FT_LOAD_DEFAULT) == 0 && FT_Get_Glyph(face_->glyph, &ftGlyph) == 0) {
        // FreeType counts in 1/64 pixel, so 640 means 10 pixels. The advance is read before
        // stroking, so an outline does not widen the spacing.
        g.advance = static_cast<float>(face_->glyph->advance.x) / 64.f;
        if (outline > 0) {
            FT_Stroker stroker = nullptr;
            FT_Stroker_New(library_, &stroker);
            FT_Stroker_Set(stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // Takes the outer border, which makes the glyph grow, and frees the glyph it replaces.
            FT_Glyph_StrokeBorder(&ftGlyph, stroker, false, true);
            FT_Stroker_Done(stroker);
        }
        // On success `ftGlyph` is replaced by a bitmap glyph, which is what makes the cast below
        // valid.
        if (FT_Glyph_To_Bitmap(&ftGlyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
            auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(ftGlyph);
            const FT_Bitmap& bm = bitmapGlyph->bitmap;
            g.size = {static_cast<int>(bm.width), static_cast<int>(bm.rows)};
            g.bearing = {bitmapGlyph->left, bitmapGlyph->top};
            glm::ivec2 at{0};
            // A space has no pixels: it takes no atlas room but keeps its advance.
            if (g.size.x > 0 && g.size.y > 0) {
                if (!atlas_.insert(g.size.x, g.size.y, bm.buffer, bm.pitch, at)) {
                    overflowed_ = true;
                    // A zero size makes layout() skip the glyph while its advance still holds the
                    // gap.
                    g.size = {0, 0};
                }
                const float texel = 1.f / static_cast<float>(atlas_.size());
                g.uvMin = glm::vec2(at) * texel;
                g.uvMax = glm::vec2(at + g.size) * texel;
            }
        }
        FT_Done_Glyph(ftGlyph);
    }
    return glyphs_.emplace(key, g).first->second;
}

TextLayoutResult Font::layout(const std::string& text, int pixelSize, int outline, float lineSpacing,
                              TextAlignment alignment, glm::vec2 box) {
    TextLayoutResult result;
    overflowed_ = false;
    if (!face_ || pixelSize <= 0) return result;
    useSize(pixelSize);
    const float ascender = static_cast<float>(face_->size->metrics.ascender) / 64.f;
    const float descender = static_cast<float>(face_->size->metrics.descender) / 64.f;
    const float lineHeight = static_cast<float>(face_->size->metrics.height) / 64.f * lineSpacing;
    const bool kerning = FT_HAS_KERNING(face_);

    // Split into lines and measure each with kerning.
    struct Placed {
        char32_t cp;
        float x;
    };
    std::vector<std::vector<Placed>> lines(1);
    std::vector<float> widths(1, 0.f);
    // Zero means no left neighbour; it is reset at each line break so kerning never reaches across
    // lines.
    unsigned previous = 0;
    for (char32_t cp : decode(text)) {
        if (cp == U'\n') {
            lines.emplace_back();
            widths.push_back(0.f);
            previous = 0;
            continue;
        }
        // Measuring uses the plain glyph, so outlined text has the same line widths as plain text.
        const Glyph& g = glyph(cp, pixelSize, 0);
        float& pen = widths.back();
        if (kerning && previous && g.index) {
            useSize(pixelSize);
            FT_Vector delta;
            if (FT_Get_Kerning(face_, previous, g.index, FT_KERNING_DEFAULT, &delta) == 0)
                pen += static_cast<float>(delta.x) / 64.f;
        }
        lines.back().push_back({cp, pen});
        pen += g.advance;
        previous = g.index;
    }

    // The alignment value indexes a 3x3 grid: 5 gives row 1 and column 2, the middle right.
    const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
    // The descender is negative below the baseline. With ascender 20, descender -5 and line height
    // 30, three lines take 25 + 60 = 85.
    const float blockHeight = (ascender - descender) + lineHeight * static_cast<float>(lines.size() - 1);
    // y points up: centring a block of 85 in a box of 200 puts its top at 142.5, leaving 57.5
    // above and below.
    const float top = row == 0 ? box.y : row == 1 ? (box.y + blockHeight) * 0.5f : blockHeight;
    result.extent = {*std::max_element(widths.begin(), widths.end()), blockHeight};

    // Fills are held back until all outlines are in the result, so a neighbour's outline cannot
    // cover a letter.
    std::vector<GlyphQuad> fills;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Negative when a line is wider than the box; a centred line then sticks out on both
        // sides, as nothing wraps here.
        const float free = box.x - widths[l];
        const float left = column == 0 ? 0.f : column == 1 ? free * 0.5f : free;
        const float baseline = std::round(top - ascender - lineHeight * static_cast<float>(l));
        const float start = std::round(left);
        for (const Placed& p : lines[l]) {
            // Rounds each unrounded pen position by itself, so rounding errors do not build up
            // along the line.
            const float penX = start + std::round(p.x);
            // Pass 0 is the outline and pass 1 the fill; without an outline only pass 1 runs.
            for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
                const Glyph& g = glyph(p.cp, pixelSize, pass == 0 ? outline : 0);
                if (g.size.x == 0) continue;
                GlyphQuad q;
                // The vertical bearing is the bitmap's top above the baseline: 18 with a height of
                // 22 puts the bottom 4 pixels below it.
                q.min = {penX + static_cast<float>(g.bearing.x), baseline + static_cast<float>(g.bearing.y - g.size.y)};
                q.max = q.min + glm::vec2(g.size);
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                q.outline = pass == 0;
                (pass == 0 ? result.quads : fills).push_back(q);
            }
        }
    }
    result.quads.insert(result.quads.end(), fills.begin(), fills.end());
    return result;
}

}  // namespace engine
