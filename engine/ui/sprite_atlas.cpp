/*
 * Draws a fixed set of named pictures from signed distance functions into one RGBA atlas, and
 * packs further pictures above them on request. layOut() sizes the grid and assigns cells, paint()
 * runs each picture's function through a Painter bound to its cell, and add() stacks shelves on
 * top of the grid. Distances are negative inside a shape, so shapes combine with min and max
 * before Painter turns them into coverage. Atlas rows run from the bottom up, which lets it grow
 * without moving existing pixels, though growing changes every frame's texture coordinates.
 */
#include "engine/ui/sprite_atlas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

namespace {

using glm::vec2;
using glm::vec4;

// Signed distances in picture units: the cell spans -1..1 on both axes, y up.
float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
// `half` includes the rounding: r is taken off the extent first and off the distance at the end.
// The length term measures outside, the min term gives the depth inside. With half (0.5, 0.5) and
// r 0.1, a point 0.6 right of the centre has q.x = 0.2 and distance 0.1.
float box(vec2 p, vec2 c, vec2 half, float r) {
    const vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}
float capsule(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // Clamping keeps the nearest point on the segment, which rounds the ends. a and b must differ,
    // or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}
float cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
float triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    const vec2 e[3] = {b - a, c - b, a - c};
    const vec2 v[3] = {p - a, p - b, p - c};
    float d = 1e9f;
    // The winding decides which side of an edge is inside, so corners may be given in either
    // order. The two rocket fins are mirror images and wind opposite ways.
    const float orient = cross2(e[0], -e[2]) > 0.f ? 1.f : -1.f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const vec2 pq = v[i] - e[i] * std::clamp(glm::dot(v[i], e[i]) / glm::dot(e[i], e[i]), 0.f, 1.f);
        d = std::min(d, glm::dot(pq, pq));
        if (orient * cross2(e[i], v[i]) < 0.f) inside = false;
    }
    return (inside ? -1.f : 1.f) * std::sqrt(d);
}
// A five-pointed star with a point upwards; `inner` is the fraction of the
// radius at the inner corners.
float star(vec2 p, float radius, float inner) {
    constexpr float kPi = 3.14159265f;
    float angle = std::atan2(p.x, p.y);  // clockwise from the top
    const float sector = 2.f * kPi / 5.f;
    // Folds the angle into one 72 degree sector centred on a point of the star. The ten extra
    // sectors keep the fmod argument positive, as atan2 can be negative. An angle of 80 degrees
    // becomes 8, measured from the point at 72.
    angle = std::fmod(angle + sector * 10.f + sector * 0.5f, sector) - sector * 0.5f;
    // The absolute sine mirrors the two halves of the sector, so one edge from tip to inner corner
    // describes the whole star.
    const vec2 q = glm::length(p) * vec2(std::abs(std::sin(angle)), std::cos(angle));
    const vec2 tip(0.f, radius);
    const vec2 corner = inner * radius * vec2(std::sin(sector * 0.5f), std::cos(sector * 0.5f));
    const vec2 edge = corner - tip, rel = q - tip;
    const float h = std::clamp(glm::dot(rel, edge) / glm::dot(edge, edge), 0.f, 1.f);
    const float d = glm::length(rel - edge * h);
    // The star's centre gives a negative cross product, so that side of the edge is the inside.
    return cross2(edge, rel) < 0.f ? -d : d;
}
// The band lies half on each side of r: radius 0.36 and thickness 0.15 cover 0.285 to 0.435.
float ring(vec2 p, vec2 c, float r, float thickness) { return std::abs(circle(p, c, r)) - thickness * 0.5f; }
// The three operations keep the sign right but do not give exact distances everywhere, so growing
// a combined shape by an offset is only roughly even.
float unite(float a, float b) { return std::min(a, b); }
float intersect(float a, float b) { return std::max(a, b); }
float subtract(float a, float b) { return std::max(a, -b); }

// The clamp lets gradient formulas overshoot: 0.5 - q.y * 0.6 gives 1.04 at q.y = -0.9 and counts
// as 1.
vec4 mix(vec4 a, vec4 b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

// Paints layers into one cell, each layer blended over the ones before it.
class Painter {
public:
    // (x0, y0) is the cell's bottom-left pixel. The pixel vector is held by reference and must
    // outlive the painter.
    Painter(std::vector<std::uint8_t>& pixels, int stride, int x0, int y0, int size)
        : pixels_(pixels), stride_(stride), x0_(x0), y0_(y0), size_(size) {}

    void fill(const std::function<float(vec2)>& shape, const std::function<vec4(vec2)>& colour) {
        const float pixel = 2.f / static_cast<float>(size_);
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                const vec2 p((static_cast<float>(x) + 0.5f) * pixel - 1.f,
                             (static_cast<float>(y) + 0.5f) * pixel - 1.f);
                // Dividing by the pixel width turns the distance into pixels, which smooths edges
                // over one pixel: coverage is 0.5 on the edge, 1 from half a pixel inside and 0
                // from half a pixel outside.
                const float coverage = std::clamp(0.5f - shape(p) / pixel, 0.f, 1.f);
                if (coverage <= 0.f) continue;
                vec4 src = colour(p);
                src.w *= coverage;
                blend(x, y, src);
            }
        }
    }
    void fill(const std::function<float(vec2)>& shape, vec4 colour) {
        fill(shape, [colour](vec2) { return colour; });
    }
    // A white icon with a soft dark rim, so it reads on any button colour.
    void icon(const std::function<float(vec2)>& shape) {
        // The rim is the same shape grown by 0.05 and must be painted first, so that the white
        // covers all but its border.
        fill([&](vec2 p) { return shape(p) - 0.05f; }, vec4(0.f, 0.f, 0.f, 0.28f));
        fill(shape, [](vec2 p) { return mix(vec4(1.f), vec4(0.9f, 0.92f, 0.96f, 1.f), 0.5f - p.y * 0.5f); });
    }

private:
    // Blends with straight alpha: colours are weighted by alpha, then divided by the combined
    // alpha. White at half coverage over an empty texel therefore stays white with alpha 0.5 and
    // does not turn grey.
    void blend(int x, int y, vec4 src) {
        std::uint8_t* d =
            &pixels_[(static_cast<std::size_t>(y0_ + y) * stride_ + static_cast<std::size_t>(x0_ + x)) * 4];
        const vec4 dst(d[0] / 255.f, d[1] / 255.f, d[2] / 255.f, d[3] / 255.f);
        const float a = src.w + dst.w * (1.f - src.w);
        vec4 out(0.f);
        if (a > 0.f) {
            const glm::vec3 rgb = (glm::vec3(src) * src.w + glm::vec3(dst) * dst.w * (1.f - src.w)) / a;
            out = vec4(rgb, a);
        }
        for (int i = 0; i < 4; ++i) d[i] = static_cast<std::uint8_t>(std::lround(std::clamp(out[i], 0.f, 1.f) * 255.f));
    }
    std::vector<std::uint8_t>& pixels_;
    int stride_, x0_, y0_, size_;
};

vec4 rgb(float r, float g, float b, float a = 1.f) { return {r, g, b, a}; }

void paintButton(Painter& p) {
    // The base reaches down to y = -0.92 and the face painted over it only to -0.82, which leaves
    // a darker lip along the bottom.
    p.fill([](vec2 q) { return box(q, {0.f, -0.04f}, {0.92f, 0.88f}, 0.42f); }, rgb(0.55f, 0.55f, 0.58f));
    p.fill(
        [](vec2 q) {
        return box(q, {0.f, 0.04f}, {0.92f, 0.86f}, 0.42f);
        },
        [](vec2 q) { return mix(rgb(1.f, 1.f, 1.f), rgb(0.82f, 0.84f, 0.88f), 0.5f - q.y * 0.5f); });
    p.fill([](vec2 q) { return box(q, {0.f, 0.45f}, {0.74f, 0.3f}, 0.28f); }, rgb(1.f, 1.f, 1.f, 0.45f));
}

void paintCoin(Painter& p) {
    p.fill([](vec2 q) { return circle(q, {0.f, -0.03f}, 0.93f); }, rgb(0.62f, 0.36f, 0.02f));
    p.fill([](vec2 q) { return circle(q, {0.f, 0.03f}, 0.9f); }, rgb(0.93f, 0.62f, 0.08f));
    p.fill(
        [](vec2 q) {
        return circle(q, {0.f, 0.05f}, 0.76f);
        },
        [](vec2 q) { return mix(rgb(1.f, 0.9f, 0.3f), rgb(0.98f, 0.7f, 0.12f), 0.5f - q.y * 0.6f); });
    p.fill([](vec2 q) { return ring(q, {0.f, 0.05f}, 0.62f, 0.06f); }, rgb(0.9f, 0.6f, 0.08f, 0.8f));
    p.fill([](vec2 q) { return star(q - vec2(0.f, 0.03f), 0.42f, 0.48f); }, rgb(0.88f, 0.56f, 0.06f));
    p.fill([](vec2 q) { return star(q - vec2(0.f, 0.07f), 0.4f, 0.48f); }, rgb(1.f, 0.95f, 0.6f));
    p.fill(
        [](vec2 q) {
        // The second term is negative above y = 0.35, so only the top arc of the ring remains as a
        // highlight.
        return intersect(ring(q, {0.f, 0.05f}, 0.82f, 0.07f), -(q.y - 0.35f) * 1.f);
        },
        rgb(1.f, 1.f, 0.9f, 0.55f));
}

void paintStar(Painter& p) {
    p.fill([](vec2 q) { return star(q - vec2(0.f, -0.06f), 0.98f, 0.5f) - 0.02f; }, rgb(0.7f, 0.34f, 0.02f));
    p.fill([](vec2 q) { return star(q, 0.96f, 0.5f) - 0.02f; }, rgb(0.95f, 0.52f, 0.05f));
    p.fill([](vec2 q) { return star(q - vec2(0.f, 0.02f), 0.78f, 0.5f); },
           [](vec2 q) { return mix(rgb(1.f, 0.95f, 0.35f), rgb(1.f, 0.72f, 0.1f), 0.5f - q.y * 0.6f); });
    // Keeps the part of the inner star right of x = -0.02 and lightens it.
    p.fill([](vec2 q) { return intersect(star(q - vec2(0.f, 0.02f), 0.78f, 0.5f), -q.x - 0.02f); },
           rgb(1.f, 1.f, 0.85f, 0.35f));
}

void paintLock(Painter& p) {
    p.icon([](vec2 q) {
        // The ring is cut off below y = 0.1 while the body reaches up to 0.12, so the two overlap
        // without a seam.
        const float shackle = intersect(ring(q, {0.f, 0.22f}, 0.36f, 0.15f), -(q.y - 0.1f));
        const float body = box(q, {0.f, -0.32f}, {0.58f, 0.44f}, 0.14f);
        const float hole = unite(circle(q, {0.f, -0.22f}, 0.12f), box(q, {0.f, -0.42f}, {0.05f, 0.14f}, 0.03f));
        return subtract(unite(shackle, body), hole);
    });
}

float rocketShape(vec2 q) {
    // Two circles overlap in a pointed lens 0.6 wide, whose lower tip the next line cuts flat at y
    // = -0.55.
    const float bodyShape = intersect(circle(q, {0.55f, -0.1f}, 0.85f), circle(q, {-0.55f, -0.1f}, 0.85f));
    const float trimmed = intersect(bodyShape, -(q.y + 0.55f));
    const float finL = triangle(q, {-0.24f, -0.1f}, {-0.56f, -0.62f}, {-0.2f, -0.5f});
    const float finR = triangle(q, {0.24f, -0.1f}, {0.56f, -0.62f}, {0.2f, -0.5f});
    return unite(trimmed, unite(finL, finR));
}

void paintRocket(Painter& p) {
    p.fill([](vec2 q) { return rocketShape(q) - 0.06f; }, rgb(0.15f, 0.1f, 0.12f, 0.6f));
    // The flames come before the hull, which then covers their upper ends.
    p.fill([](vec2 q) { return capsule(q, {0.f, -0.62f}, {0.f, -0.8f}, 0.16f); }, rgb(1.f, 0.55f, 0.1f));
    p.fill([](vec2 q) { return capsule(q, {0.f, -0.6f}, {0.f, -0.7f}, 0.08f); }, rgb(1.f, 0.92f, 0.4f));
    p.fill(rocketShape, [](vec2 q) {
        // These limits turn the nose, the tail and the outer fins red. What is left spans x from
        // -0.22 to 0.22, which the gradient below maps to 0..1.
        if (q.y > 0.38f || q.y < -0.42f || std::abs(q.x) > 0.22f) return rgb(0.92f, 0.2f, 0.18f);
        return mix(rgb(0.97f, 0.97f, 1.f), rgb(0.78f, 0.8f, 0.86f), (q.x + 0.22f) / 0.44f);
    });
    p.fill([](vec2 q) { return circle(q, {0.f, 0.1f}, 0.13f); }, rgb(0.15f, 0.2f, 0.3f));
    p.fill([](vec2 q) { return circle(q, {0.f, 0.1f}, 0.09f); }, rgb(0.35f, 0.7f, 0.95f));
}

float speaker(vec2 q) {
    // The triangle's point sits at the centre of the box, so the two parts join.
    return unite(box(q, {-0.5f, 0.f}, {0.16f, 0.2f}, 0.04f),
                 triangle(q, {-0.5f, 0.f}, {-0.02f, 0.56f}, {-0.02f, -0.56f}));
}

void paintSoundOn(Painter& p) {
    p.icon([](vec2 q) {
        // This wedge opens to the right, where x is above 0.1 and |y| below 1.1 times x. It cuts
        // the two full rings down to sound waves.
        const float cone = intersect(-(q.x - 0.1f), std::abs(q.y) - q.x * 1.1f);
        const float waves = unite(ring(q, {-0.05f, 0.f}, 0.36f, 0.12f), ring(q, {-0.05f, 0.f}, 0.64f, 0.12f));
        return unite(speaker(q), intersect(waves, cone));
    });
}

void paintSoundOff(Painter& p) {
    p.icon([](vec2 q) {
        const float cross =
            unite(capsule(q, {0.2f, -0.26f}, {0.72f, 0.26f}, 0.07f), capsule(q, {0.2f, 0.26f}, {0.72f, -0.26f}, 0.07f));
        return unite(speaker(q), cross);
    });
}

float phone(vec2 q) {
    const float outer = box(q, {0.f, 0.f}, {0.3f, 0.56f}, 0.1f);
    const float screen = box(q, {0.f, 0.02f}, {0.19f, 0.38f}, 0.03f);
    return unite(subtract(outer, screen), circle(q, {0.f, -0.47f}, 0.045f));
}

float zigzag(vec2 q, float x) {
    float d = 1e9f;
    const float ys[4] = {-0.36f, -0.12f, 0.12f, 0.36f};
    for (int i = 0; i < 3; ++i) {
        // The ends swap sides on each pass, so every stroke starts where the one before it
        // stopped.
        const float xa = x + (i % 2 == 0 ? -0.07f : 0.07f), xb = x + (i % 2 == 0 ? 0.07f : -0.07f);
        d = std::min(d, capsule(q, {xa, ys[i]}, {xb, ys[i + 1]}, 0.05f));
    }
    return d;
}

void paintVibrationOn(Painter& p) {
    p.icon([](vec2 q) { return unite(phone(q), unite(zigzag(q, -0.58f), zigzag(q, 0.58f))); });
}

void paintVibrationOff(Painter& p) {
    p.icon([](vec2 q) {
        const float slash = capsule(q, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.07f);
        // The same line as the slash but wider: cutting it from the phone leaves 0.09 clear on
        // each side of the slash.
        const float gap = capsule(q, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.16f);
        return unite(subtract(phone(q), gap), slash);
    });
}

float hand(vec2 q) {
    const float finger = capsule(q, {-0.08f, -0.1f}, {-0.08f, 0.72f}, 0.15f);
    const float fist = box(q, {0.12f, -0.4f}, {0.38f, 0.32f}, 0.2f);
    const float thumb = capsule(q, {-0.3f, -0.32f}, {-0.46f, -0.02f}, 0.13f);
    return unite(finger, unite(fist, thumb));
}

void paintFinger(Painter& p) {
    p.fill([](vec2 q) { return hand(q) - 0.07f; }, rgb(0.28f, 0.16f, 0.1f));
    // The shading runs from left to right, reaching its ends at x = -0.5 and 0.5.
    p.fill(hand, [](vec2 q) { return mix(rgb(1.f, 0.88f, 0.76f), rgb(0.95f, 0.72f, 0.58f), (q.x + 0.5f)); });
    p.fill(
        [](vec2 q) {
        float d = capsule(q, {0.1f, -0.18f}, {0.1f, -0.3f}, 0.025f);
        d = unite(d, capsule(q, {0.3f, -0.2f}, {0.3f, -0.32f}, 0.025f));
        return unite(d, capsule(q, {-0.14f, 0.48f}, {-0.02f, 0.48f}, 0.022f));
        },
        rgb(0.7f, 0.45f, 0.35f));
}

void paintCircle(Painter& p) {
    p.fill([](vec2 q) { return circle(q, {0.f, 0.f}, 0.98f); }, rgb(1.f, 1.f, 1.f));
}

struct Picture {
    const char* name;
    void (*paint)(Painter&);
};

// The position in this table decides the cell: entry 5 goes to column 1 of row 1, counted from the
// bottom. layOut() and paint() both walk the table, so a new picture needs just its function and
// an entry. Names must be unique, because frames are stored by name.
constexpr Picture kPictures[] = {
    {"button", paintButton},
    {"coin", paintCoin},
    {"star", paintStar},
    {"lock", paintLock},
    {"rocket", paintRocket},
    {"sound_on", paintSoundOn},
    {"sound_off", paintSoundOff},
    {"vibration_on", paintVibrationOn},
    {"vibration_off", paintVibrationOff},
    {"finger", paintFinger},
    {"circle", paintCircle},
};

constexpr int kPadding = 4;  // transparent border against bleeding under filtering
constexpr int kColumns = 4;

}  // namespace

SpriteAtlas SpriteAtlas::layOut() {
    SpriteAtlas atlas;
    const int cell = kCellSize + 2 * kPadding;
    const int count = static_cast<int>(std::size(kPictures));
    // Rounds up, so 11 pictures in 4 columns take 3 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    atlas.width_ = cell * kColumns;
    atlas.height_ = cell * rows;
    atlas.pixels_.assign(static_cast<std::size_t>(atlas.width_) * atlas.height_ * 4, 0);
    const vec2 texel(1.f / static_cast<float>(atlas.width_), 1.f / static_cast<float>(atlas.height_));
    for (int i = 0; i < count; ++i) {
        const int x0 = (i % kColumns) * cell + kPadding, y0 = (i / kColumns) * cell + kPadding;
        atlas.frames_[kPictures[i].name] = {
            vec2(x0, y0) * texel, vec2(x0 + kCellSize, y0 + kCellSize) * texel, {kCellSize, kCellSize}, {x0, y0}};
        atlas.order_.push_back(kPictures[i].name);
    }
    // Added pictures start above the whole grid, even when its last row has a free cell.
    atlas.shelfY_ = atlas.height_;
    return atlas;
}

SpriteAtlas SpriteAtlas::paint() {
    SpriteAtlas atlas = layOut();
    for (const Picture& picture : kPictures) {
        const glm::ivec2 origin = atlas.frames_.at(picture.name).pixelOrigin;
        // The painter covers only the inner cell, so the padding around it stays transparent.
        Painter painter(atlas.pixels_, atlas.width_, origin.x, origin.y, kCellSize);
        picture.paint(painter);
    }
    return atlas;
}

// Puts a new picture on the current shelf, or overwrites the pixels of an existing one in place.
// The asserted sizes are preconditions the caller has to meet.
void SpriteAtlas::add(const std::string& name, int width, int height,
                      const std::vector<std::uint8_t>& rgbaRowsFromTop) {
    assert(width > 0 && height > 0 && "SpriteAtlas::add needs a positive picture size");
    assert(rgbaRowsFromTop.size() == static_cast<std::size_t>(width) * height * 4 &&
           "SpriteAtlas::add needs width*height RGBA pixels");
    assert(width + 2 * kPadding <= width_ && "SpriteAtlas::add: picture wider than the atlas");
    auto existing = frames_.find(name);
    // A repeated name reuses its old spot, where a larger picture would run into its neighbours.
    assert((existing == frames_.end() || existing->second.pixelSize == glm::ivec2(width, height)) &&
           "SpriteAtlas::add: a name added again must keep its size");
    glm::ivec2 origin;
    if (existing != frames_.end()) {
        origin = existing->second.pixelOrigin;
    } else {
        // A picture too wide for the rest of the shelf closes it, and the next shelf begins above
        // its tallest picture.
        if (shelfX_ + width + 2 * kPadding > width_) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        origin = {shelfX_ + kPadding, shelfY_ + kPadding};
        shelfX_ += width + 2 * kPadding;
        shelfHeight_ = std::max(shelfHeight_, height + 2 * kPadding);
        // Rows start at the bottom, so growing upwards appends rows.
        if (shelfY_ + shelfHeight_ > height_) {
            height_ = shelfY_ + shelfHeight_;
            pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4, 0);
        }
        // The zero coordinates are placeholders; the loop at the end fills them in once the final
        // height is known.
        frames_[name] = {vec2(0.f), vec2(0.f), {width, height}, origin};
        order_.push_back(name);
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rgbaRowsFromTop[static_cast<std::size_t>(height - 1 - y) * row], row,
                    &pixels_[(static_cast<std::size_t>(origin.y + y) * width_ + origin.x) * 4]);
    const vec2 texel(1.f / static_cast<float>(width_), 1.f / static_cast<float>(height_));
    // Every frame is updated, since a taller atlas changes what a row means in texture space: row
    // 100 moves from 0.5 to 0.25 when the height grows from 200 to 400. Coordinates copied earlier
    // have to be fetched again.
    for (auto& [frameName, frame] : frames_) {
        frame.uvMin = vec2(frame.pixelOrigin) * texel;
        frame.uvMax = vec2(frame.pixelOrigin + frame.pixelSize) * texel;
    }
    // Counts replaced pixels as well as new pictures, even if the size stayed the same.
    ++revision_;
}

// Null for an unknown name. The frame belongs to the atlas, and add() rewrites its coordinates.
const SpriteFrame* SpriteAtlas::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::names() const { return order_; }

// Red ends up in the top byte and alpha in the lowest, so opaque red reads 0xFF0000FF. y counts
// from the bottom, and the point must lie inside the atlas.
std::uint32_t SpriteAtlas::pixel(int x, int y) const {
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace engine
