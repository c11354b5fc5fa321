/*
 * Paints a text into an RGBA texture, registers it under a name built from text and style, and
 * returns that name with the pixel size. Later requests for the same name come from a cache that
 * lasts as long as the program. A new picture is laid out by the font library, measured over its
 * glyph quads, and then blended texel by texel from the shared glyph atlas. The caches are plain
 * statics without locking, so calls must come from one thread at a time.
 */
#include "game/merge/text_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <glm/common.hpp>

#include "engine/render/texture.h"
#include "engine/render/texture_registry.h"
#include "engine/ui/font_library.h"

namespace game {

namespace {

constexpr int PIXEL_SIZE = 72;  // letters' size in the painted picture; sharp at any board size

engine::FontLibrary& Fonts() {
    static engine::FontLibrary fonts;
    return fonts;
}

// Three decimals decide which colours count as equal: 0.1231 and 0.1234 both become 0.123 and
// share a picture.
std::string ColorKey(const engine::Color& c) {
    char key[64];
    std::snprintf(key, sizeof key, "%.3f,%.3f,%.3f,%.3f", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b), static_cast<double>(c.a));
    return key;
}

// Serves as both cache key and texture name, so a style field that changes the pixels has to be
// part of it; otherwise a picture painted in another style would be returned.
std::string PictureName(const std::string& text, const TextPictureStyle& style) {
    return "text:" + style.font + ":" + ColorKey(style.color) + ":" + ColorKey(style.outlineColor) + ":" +
           std::to_string(style.outline) + ":" + text;
}

// Lays the text out, clearing the glyph atlas once if it ran full.
engine::TextLayoutResult Layout(engine::Font& font, const std::string& text, int outline) {
    // The second result is returned even if the atlas overflowed again, so a text too large for
    // the atlas cannot loop forever.
    for (int attempt = 0;; ++attempt) {
        engine::TextLayoutResult result =
            font.layout(text, PIXEL_SIZE, outline, 1.f, engine::TextAlignment::LowerLeft, glm::vec2(0.f));
        if (!font.atlasOverflowed() || attempt > 0) return result;
        Fonts().resetAtlas();
    }
}

void Blend(std::uint8_t* pixel, const engine::Color& color, float coverage) {
    // Straight alpha, the new colour over what is there.
    const float below = static_cast<float>(pixel[3]) / 255.f;
    const float a = coverage * color.a;
    // Resulting opacity. An opaque colour at coverage 0.5 over an empty pixel gives 0.5, stored as
    // 128, and over an opaque pixel it stays 1.
    const float out = a + below * (1.f - a);
    // Nothing visible results, and the division by this value below must not see zero.
    if (out <= 0.f) return;
    const float rgb[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) {
        // Divides the weighted colours by the resulting opacity, because the pixel stores colour
        // that is not multiplied by alpha. Without it, half-covered edges would turn dark.
        const float mixed = (rgb[c] * a + static_cast<float>(pixel[c]) / 255.f * below * (1.f - a)) / out;
        pixel[c] = static_cast<std::uint8_t>(std::lround(std::clamp(mixed, 0.f, 1.f) * 255.f));
    }
    pixel[3] = static_cast<std::uint8_t>(std::lround(out * 255.f));
}

}  // namespace

TextPicture PaintTextPicture(const std::string& text, const TextPictureStyle& style) {
    static std::map<std::string, TextPicture> painted;
    const std::string name = PictureName(text, style);
    if (auto found = painted.find(name); found != painted.end()) return found->second;

    engine::Font* font = Fonts().font(style.font);
    if (!font) {
        static std::set<std::string> reported;
        if (reported.insert(style.font).second)
            std::fprintf(stderr, "warning: %s; world labels in it are not drawn\n", Fonts().error(style.font).c_str());
        // Not cached, so a later call asks for the font again, while the set above limits the
        // warning to one per font.
        return {};
    }
    // The style gives the outline as a fraction of the letter size: 0.05 gives 3.6, rounded to 4
    // pixels. Negative values become 0.
    const int outline = std::max(0, static_cast<int>(std::lround(style.outline * PIXEL_SIZE)));
    const engine::TextLayoutResult layout = Layout(*font, text, outline);
    // Starts from the layout's own box and grows to hold quads that reach past it. A quad starting
    // at -4 sets low to -4, and subtracting low later puts it at column 0.
    glm::vec2 low(0.f), high(layout.extent);
    for (const engine::GlyphQuad& q : layout.quads) {
        low = glm::min(low, q.min);
        high = glm::max(high, q.max);
    }
    const glm::ivec2 size(glm::ceil(high - low));
    // Text without area is cached as an empty picture, so no texture of zero size is made and the
    // layout is not repeated.
    if (size.x <= 0 || size.y <= 0) return painted[name] = {};

    // Read after the layout, which may have reset the atlas and filled it again.
    const engine::GlyphAtlas& atlas = Fonts().atlas();
    const int atlasSize = atlas.size();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4, 0);
    // Outlines come first in the layout, the fills after, so fills land on top.
    for (const engine::GlyphQuad& q : layout.quads) {
        // Converts the texture coordinates to whole texels, since glyphs are copied one to one:
        // 0.25 in an atlas of 1024 is texel 256.
        const glm::ivec2 from(glm::round(q.uvMin * static_cast<float>(atlasSize)));
        const glm::ivec2 at(glm::round(q.min - low));
        const glm::ivec2 extent(glm::round(q.max - q.min));
        for (int y = 0; y < extent.y; ++y)
            for (int x = 0; x < extent.x; ++x) {
                const int px = at.x + x, py = at.y + y;  // from the bottom-left
                // Position and extent are rounded separately, so a glyph can reach a pixel past
                // the edge; this keeps the write inside the buffer.
                if (px < 0 || py < 0 || px >= size.x || py >= size.y) continue;
                const std::uint8_t coverage =
                    atlas.pixels()[static_cast<std::size_t>(from.y + y) * static_cast<std::size_t>(atlasSize) +
                                   static_cast<std::size_t>(from.x + x)];
                if (coverage == 0) continue;
                std::uint8_t* pixel =
                    &rgba[(static_cast<std::size_t>(size.y - 1 - py) * static_cast<std::size_t>(size.x) +
                           static_cast<std::size_t>(px)) *
                          4];
                Blend(pixel, q.outline ? style.outlineColor : style.color, static_cast<float>(coverage) / 255.f);
            }
    }
    // Registered before the name is cached and returned, so a name handed out for a painted
    // picture already has its texture.
    engine::TextureRegistry::instance().add(name, std::make_shared<engine::Texture>(size.x, size.y, std::move(rgba)));
    return painted[name] = {name, glm::vec2(size)};
}

}  // namespace game
