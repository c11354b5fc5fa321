#include "engine/platform/window/gl_texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Where one texel of the smaller level samples along one axis: the two
// texels it blends and the second one's weight out of 256.
struct Tap {
    int first, second, weight;
};

std::vector<Tap> taps(int from, int to) {
    std::vector<Tap> out(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        const float at = (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
        const float below = std::floor(at);
        const int first = static_cast<int>(below);
        out[static_cast<std::size_t>(i)] = {std::clamp(first, 0, from - 1), std::clamp(first + 1, 0, from - 1),
                                            static_cast<int>(std::lround((at - below) * 256.f))};
    }
    return out;
}

// a + (b - a) * weight / 256, rounded to nearest (the shift is arithmetic).
int blend(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

}  // namespace

std::vector<std::uint8_t> nextMipmapLevel(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    const std::vector<Tap> columns = taps(width, w), rows = taps(height, h);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    auto texel = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; };
    std::uint8_t* to = out.data();
    for (const Tap& row : rows)
        for (const Tap& column : columns) {
            const std::uint8_t *a = texel(column.first, row.first), *b = texel(column.second, row.first);
            const std::uint8_t *c = texel(column.first, row.second), *d = texel(column.second, row.second);
            for (int channel = 0; channel < 4; ++channel)
                *to++ = static_cast<std::uint8_t>(blend(blend(a[channel], b[channel], column.weight),
                                                        blend(c[channel], d[channel], column.weight), row.weight));
        }
    return out;
}

void uploadMipmappedRgba(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // RGBA8 rows are whole words, so any unpack alignment reads them as they are.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<std::uint8_t> level;
    const std::vector<std::uint8_t>* above = &rgba;
    for (int l = 1; width > 1 || height > 1; ++l) {
        level = nextMipmapLevel(*above, width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        above = &level;
    }
}

}  // namespace engine
