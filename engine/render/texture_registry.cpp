/*
 * Paints the built-in pictures from formulas when the registry is first used, and keeps them in a
 * map by name beside those added later. generate() samples a formula at each pixel, while edge()
 * turns a signed distance into smooth coverage. Textures are shared, so replacing an entry leaves
 * the old one alive for its holders.
 */
#include "engine/render/texture_registry.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

constexpr int kSize = 64;

// Draws a picture from a coverage function over -1..1 (y up); colour is white
// so the renderer's tint gives the colour.
std::shared_ptr<const Texture> generate(const std::function<float(float, float)>& alphaAt,
                                        const std::function<float(float, float)>& valueAt = nullptr) {
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples lie at pixel centres: column 0 gives u = -0.984 and column 63 gives 0.984. v
            // runs the other way because row 0 is the top.
            const float u = (float(x) + 0.5f) / kSize * 2.f - 1.f;
            const float v = 1.f - (float(y) + 0.5f) / kSize * 2.f;
            const float a = std::clamp(alphaAt(u, v), 0.f, 1.f);
            const float value = valueAt ? std::clamp(valueAt(u, v), 0.f, 1.f) : 1.f;
            std::uint8_t* p = &rgba[(y * kSize + x) * 4];
            // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, not 127.
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(value * 255.f + 0.5f);
            p[3] = static_cast<std::uint8_t>(a * 255.f + 0.5f);
        }
    return std::make_shared<Texture>(kSize, kSize, std::move(rgba));
}

// Anti-aliased edge: 1 inside (d < 0), 0 outside, over about one pixel.
float edge(float d) { return std::clamp(0.5f - d * kSize * 0.5f, 0.f, 1.f); }

// Signed distance to a rounded square, negative inside. It measures to a box shrunk by `radius`,
// then subtracts `radius`: with half 0.94 and radius 0.22, the centre gives -0.94 and the point
// (0.94, 0) gives 0.
float roundedBox(float u, float v, float half, float radius) {
    const float qx = std::abs(u) - half + radius, qy = std::abs(v) - half + radius;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

float star(float u, float v) {
    // Five points: radius swings between inner and outer with the angle.
    const float r = std::sqrt(u * u + v * v);
    // With u first, the angle starts at straight up, so one point of the star faces upward.
    const float a = std::atan2(u, v);
    // k is 1 at five angles 72 degrees apart and 0 midway between. Cubing it narrows the points,
    // which reach radius 0.92 from valleys at 0.42.
    const float k = std::cos(5.f * a) * 0.5f + 0.5f;
    return r - (0.42f + 0.5f * std::pow(k, 3.f));
}

}  // namespace

// Creation is thread-safe, but the map has no lock: add() must not overlap other calls.
TextureRegistry& TextureRegistry::instance() {
    static TextureRegistry registry;
    return registry;
}

TextureRegistry::TextureRegistry() {
    auto radius = [](float u, float v) { return std::sqrt(u * u + v * v); };
    textures_["white"] = generate([](float, float) { return 1.f; });
    // Coverage reaches 0 at 0.95 + 1/64, about 0.966, so the soft edge ends before the picture's
    // border.
    textures_["circle"] = generate([=](float u, float v) { return edge(radius(u, v) - 0.95f); });
    textures_["glow"] = generate([=](float u, float v) { return std::pow(std::max(0.f, 1.f - radius(u, v)), 2.f); });
    // The distance from radius 0.8, less 0.12, leaves a band from 0.68 to 0.92.
    textures_["ring"] = generate([=](float u, float v) { return edge(std::abs(radius(u, v) - 0.8f) - 0.12f); });
    // A board tile: light face, darker rim.
    textures_["tile"] =
        generate([=](float u, float v) { return edge(roundedBox(u, v, 0.94f, 0.22f)); },
                 [=](float u, float v) { return roundedBox(u, v, 0.94f, 0.22f) > -0.12f ? 0.7f : 1.f; });
    textures_["bar"] = generate([=](float u, float v) { return edge(roundedBox(u, v * 0.5f, 0.96f, 0.3f)); });
    // Halving the distance doubles the soft edge to about two pixels along the radius.
    textures_["star"] = generate([=](float u, float v) { return edge(star(u, v) * 0.5f); });
    textures_["marker"] = generate([=](float u, float v) {
        const float r = radius(u, v);
        const float ring = edge(std::abs(r - 0.82f) - 0.08f);
        const float dot = edge(r - 0.18f);
        return std::max(ring, dot);
    });
    textures_["smoke"] = generate([=](float u, float v) {
        // Lumpy puff: a soft disc modulated by a few fixed waves.
        const float wobble = 0.08f * std::sin(7.f * u + 2.f) * std::cos(6.f * v + 1.f);
        // The clamp comes before the power because a negative base with a fractional exponent
        // gives NaN. The factor 1.4 lifts the middle above 1, which generate() clamps to a solid
        // core.
        return std::pow(std::max(0.f, 1.f - radius(u, v) - wobble), 1.3f) * 1.4f;
    });
    // Soft across its width, solid along its length: trail ribbons.
    textures_["beam"] =
        generate([](float, float v) { return std::pow(std::max(0.f, 1.f - std::abs(v)), 1.5f) * 1.3f; });
    textures_["spark"] = generate([](float u, float v) {
        // Multiplying |u| by 4 makes a thin upright streak that is gone beyond a quarter of the
        // half width.
        return std::pow(std::max(0.f, 1.f - std::abs(u) * 4.f), 2.f) * std::max(0.f, 1.f - std::abs(v));
    });
}

std::shared_ptr<const Texture> TextureRegistry::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

// An existing name is replaced, built-in ones included.
void TextureRegistry::add(const std::string& name, std::shared_ptr<const Texture> texture) {
    textures_[name] = std::move(texture);
}

std::vector<std::string> TextureRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, texture] : textures_) out.push_back(name);
    return out;
}

}  // namespace engine
