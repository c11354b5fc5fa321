#include "game/merge/board_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "engine/render/texture_registry.h"

namespace game {

namespace {

constexpr int SIZE = 128;

struct Ink {
    float alpha = 0.f;
    float value = 1.f;  // grey level, multiplied by the renderer's tint
};

// Paints a picture from a function over -1..1 (y up).
void Paint(const char* name, const std::function<Ink(float, float)>& inkAt) {
    std::vector<std::uint8_t> rgba(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / SIZE * 2.f - 1.f;
            const float v = 1.f - (static_cast<float>(y) + 0.5f) / SIZE * 2.f;
            const Ink ink = inkAt(u, v);
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * SIZE + x) * 4];
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(ink.value, 0.f, 1.f) * 255.f));
            p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(ink.alpha, 0.f, 1.f) * 255.f));
        }
    engine::TextureRegistry::instance().add(name, std::make_shared<engine::Texture>(SIZE, SIZE, std::move(rgba)));
}

// 1 inside a shape of signed distance `d`, 0 outside, over about a pixel.
float Inside(float d) { return std::clamp(0.5f - d * SIZE * 0.5f, 0.f, 1.f); }

float RoundedBox(float u, float v, float halfWidth, float halfHeight, float radius) {
    const float qx = std::abs(u) - halfWidth + radius, qy = std::abs(v) - halfHeight + radius;
    return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
}

// Ink `top` laid over `below`.
Ink Over(const Ink& below, const Ink& top) {
    const float alpha = top.alpha + below.alpha * (1.f - top.alpha);
    if (alpha <= 0.f) return {};
    return {alpha, (top.value * top.alpha + below.value * below.alpha * (1.f - top.alpha)) / alpha};
}

Ink LockedTile(float u, float v) {
    // The tile's shape, faded, with a darker rim like the open tile's.
    const float tile = RoundedBox(u, v, 0.94f, 0.94f, 0.22f);
    Ink ink{Inside(tile) * 0.6f, tile > -0.12f ? 0.55f : 0.8f};
    // The padlock, in the tile's upper half (a price tag may take the lower):
    // a shackle arc over a rounded body with a keyhole.
    const float shackle = std::abs(std::hypot(u, v - 0.58f) - 0.16f) - 0.05f;
    ink = Over(ink, {Inside(v > 0.55f ? shackle : 1.f), 0.3f});
    ink = Over(ink, {Inside(RoundedBox(u, v - 0.4f, 0.25f, 0.19f, 0.06f)), 0.3f});
    const float keyhole = std::min(std::hypot(u, v - 0.44f) - 0.05f, RoundedBox(u, v - 0.37f, 0.024f, 0.07f, 0.02f));
    return Over(ink, {Inside(keyhole), 0.85f});
}

Ink Coin(float u, float v) {
    const float r = std::hypot(u, v);
    Ink ink{Inside(r - 0.96f), r > 0.74f ? 0.78f : 1.f};
    // A five-pointed star, its radius swinging with the angle.
    const float k = std::cos(5.f * std::atan2(u, v)) * 0.5f + 0.5f;
    const float star = r - (0.24f + 0.3f * std::pow(k, 3.f));
    return Over(ink, {Inside(star), 0.82f});
}

}  // namespace

void AddBoardPictures() {
    static const bool painted = [] {
        Paint("locked_tile", LockedTile);
        Paint("coin", Coin);
        return true;
    }();
    (void)painted;
}

}  // namespace game
