/*
 * Draws the interface as one list of triangles in a single draw call. Each frame render() has
 * build() walk the canvases in draw order, addImage() and addText() turn graphics into quads in
 * screen pixels, and upload() send the vertices and any changed atlas to the GPU. Later vertices
 * cover earlier ones, as the depth test is off, so the order of the list is the order on screen.
 * GL objects are made on the first frame that has something to draw, and render() needs a current
 * GL context.
 */
#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>

#include <epoxy/gl.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/platform/window/gl_program.h"
#include "engine/platform/window/gl_texture.h"
#include "engine/shaders/shader_sources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_raycaster.h"

namespace engine {

namespace {

// Authored or faded colours may leave 0..1 for a frame (a fade overshooting its end); draw them clamped.
glm::vec4 multiply(const Color& a, glm::vec4 b) { return glm::clamp(a.vec() * b, glm::vec4(0.f), glm::vec4(1.f)); }

// True for pure scale and translation, where both off-diagonal terms vanish; even a quarter turn
// fails.
bool axisAligned(const glm::mat3& m) { return std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f; }

// Whether the local rectangle from `lo` to `hi`, placed on screen by
// `toScreen`, lies wholly outside a screen of `size` pixels.
bool offScreen(const glm::mat3& toScreen, glm::vec2 lo, glm::vec2 hi, glm::ivec2 size) {
    // Inverted bounds, so the first corner replaces both.
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec2 corner : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
        const glm::vec2 p(toScreen * glm::vec3(corner, 1.f));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Compares the bounding box of the placed corners, so a rotated rectangle may be kept though
    // it misses the screen, but one that shows is not dropped.
    return high.x < 0.f || high.y < 0.f || low.x > float(size.x) || low.y > float(size.y);
}

}  // namespace

UiRenderer::UiRenderer() : sprites_(SpriteAtlas::generate()) {}

// program_ stands for all the GL objects, as they are created together; while it is 0 nothing was
// made and no GL call is needed. Otherwise the context must still be current here.
UiRenderer::~UiRenderer() {
    if (!program_) return;
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &spriteTexture_);
    glDeleteTextures(1, &glyphTexture_);
}

// insert() reports true only for a message not seen before, so a problem met again every frame is
// printed once.
void UiRenderer::report(const std::string& message) {
    if (problems_.insert(message).second) std::fprintf(stderr, "ui: %s\n", message.c_str());
}

void UiRenderer::addQuad(const glm::vec2 corners[4], const glm::vec2 uv[4], const glm::vec2 local[4], glm::vec4 color,
                         glm::vec2 half, glm::vec4 shape, glm::vec2 kind) {
    // Two triangles sharing the diagonal from corner 0 to corner 2; all three arrays must
    // therefore go round the rectangle in the same order.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) vertices_.push_back({corners[i], uv[i], color, local[i], half, shape, kind});
}

void UiRenderer::addImage(const Image& image, const UiNode& node, glm::vec4 tint) {
    // A faded-out image (the open curtain spans the screen at alpha 0) adds
    // nothing to the blend but would still cost every pixel it covers.
    const glm::vec4 color = multiply(image.color, tint);
    if (color.w <= 0.f) return;
    UiRect rect = node.rect;
    const SpriteFrame* frame = nullptr;
    if (!image.sprite.empty()) {
        frame = sprites_.find(image.sprite);
        if (!frame)
            report("unknown sprite \"" + image.sprite + "\" on " + node.object.path() + "; drawn as a plain shape");
    }
    if (frame && image.preserveAspect && rect.size.x > 0 && rect.size.y > 0) {
        const float aspect = static_cast<float>(frame->pixelSize.x) / static_cast<float>(frame->pixelSize.y);
        glm::vec2 fitted = rect.size;
        // Shrinks the side that is too long and keeps the centre: a square picture in a 200 by 100
        // rectangle has 2 > 1, so it is drawn 100 by 100 with 50 units free on either side.
        if (fitted.x / fitted.y > aspect) fitted.x = fitted.y * aspect;
        else fitted.y = fitted.x / aspect;
        rect = {rect.center() - fitted * 0.5f, fitted};
    }
    const glm::mat3& m = node.toScreen;
    // The lengths of the matrix columns are screen pixels per local unit along each axis, which
    // holds under rotation too.
    const glm::vec2 pixelScale(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1])));
    const float scale = (pixelScale.x + pixelScale.y) * 0.5f;
    if (scale <= 0.f || rect.size.x <= 0.f || rect.size.y <= 0.f) return;

    const glm::vec2 half = rect.size * 0.5f * pixelScale;
    const float softness = std::max(image.softness, 0.f) * scale;
    float radius = 0.f;
    if (image.shape == ImageShape::Rounded) radius = std::max(image.cornerRadius, 0.f) * scale;
    // Half the shorter side: a 200 by 100 pixel rectangle gives radius 50.
    if (image.shape == ImageShape::Circle) radius = std::min(half.x, half.y);
    const float fillAmount = std::clamp(image.fillAmount, 0.f, 1.f);

    // Grow the quad so anti-aliased and soft edges are not cut off.
    const glm::vec2 margin = glm::vec2(softness + 2.f) / pixelScale;
    // The margin is reckoned in pixels and brought back to local units: softness 4 at scale 2
    // gives (8 + 2) / 2 = 5 units on each side.
    const glm::vec2 lo = rect.min - margin, hi = rect.max() + margin;
    // A panel parked off screen costs its vertices and nothing else.
    if (offScreen(m, lo, hi, screen_)) return;
    const glm::vec2 cornersLocal[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    glm::vec2 corners[4], uv[4], local[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = glm::vec2(m * glm::vec3(cornersLocal[i], 1.f));
        // Pixels from the centre, the same measure as `half`, `radius` and `softness`.
        local[i] = (cornersLocal[i] - rect.center()) * pixelScale;
        // Measured against the rectangle before it grew, so the margin does not stretch the
        // picture: with 5 units around a width of 100, t.x runs from -0.05 to 1.05.
        const glm::vec2 t = (cornersLocal[i] - rect.min) / rect.size;
        uv[i] = frame ? frame->uvMin + (frame->uvMax - frame->uvMin) * t : glm::vec2(0.f);
    }
    addQuad(corners, uv, local, color, half, {radius, softness, static_cast<float>(image.fillMethod), fillAmount},
            {frame ? 1.f : 0.f, std::clamp(image.shade, 0.f, 1.f)});
}

void UiRenderer::addText(const Text& text, const UiNode& node, glm::vec4 tint) {
    if (text.text.empty()) return;
    Font* font = fonts_.font(text.font);
    if (!font) {
        report(fonts_.error(text.font) + " (label " + node.object.path() + " is not drawn)");
        return;
    }
    const glm::mat3& m = node.toScreen;
    const glm::vec2 pixelScale(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1])));
    const float scale = pixelScale.y;
    if (scale <= 0.f || pixelScale.x <= 0.f) return;
    // Far enough off screen that no line of it can overflow back onto it
    // (a label's lines may spill past its box), it is not even laid out.
    const glm::vec2 spill = glm::vec2(std::max(node.rect.size.x, node.rect.size.y) + 2.f * text.fontSize);
    if (offScreen(m, node.rect.min - spill, node.rect.max() + spill, screen_)) return;
    // Glyphs are laid out at their size on screen, not in canvas units: font size 48 at scale 0.5
    // asks for 24 pixels.
    const int pixelSize = static_cast<int>(std::lround(text.fontSize * scale));
    // An outline that was asked for keeps at least one pixel: width 1 at scale 0.4 would otherwise
    // round to 0 and vanish.
    const int outline =
        text.outlineWidth > 0.f ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * scale))) : 0;
    const TextLayoutResult laid =
        font->layout(text.text, pixelSize, outline, text.lineSpacing, text.alignment, node.rect.size * pixelScale);
    // Emptying the atlas makes the texture coordinates of labels already in vertices_ useless, so
    // the whole list has to be built again, not just this label.
    if (font->atlasOverflowed()) {
        fonts_.resetAtlas();
        rebuild_ = true;
        return;
    }
    // Unrotated labels snap to whole pixels so glyphs stay crisp.
    const bool snap = axisAligned(m);
    // The rectangle's bottom-left corner on screen; glyph boxes are pixel offsets from it.
    glm::vec2 origin = glm::vec2(m * glm::vec3(node.rect.min, 1.f));
    if (snap) origin = glm::round(origin);
    const glm::vec4 fill = multiply(text.color, tint), stroke = multiply(text.outlineColor, tint);
    for (const GlyphQuad& q : laid.quads) {
        // Outline and fill are separate quads, so either can be invisible while the other is still
        // drawn.
        if ((q.outline ? stroke : fill).w <= 0.f) continue;
        const glm::vec2 lo = q.min, hi = q.max;
        const glm::vec2 box[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        const glm::vec2 uv[4] = {
            {q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMax.y}};
        glm::vec2 corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = snap ? origin + box[i] : glm::vec2(m * glm::vec3(node.rect.min + box[i] / pixelScale, 1.f));
        // The first `kind` value, 2, sets glyphs apart from plain shapes (0) and pictures (1);
        // half and shape have no use here and stay zero.
        addQuad(corners, uv, box, q.outline ? stroke : fill, glm::vec2(0.f), glm::vec4(0.f), {2.f, 0.f});
    }
}

void UiRenderer::build(glm::ivec2 screenSize) {
    vertices_.clear();
    // Set before the walk, as addImage() and addText() test against it for what lies off screen.
    screen_ = screenSize;
    UiRaycaster::collectCanvasesInDrawOrder(canvases_);
    for (Canvas* canvas : canvases_) {
        canvas->traverse(screenSize, [&](const UiNode& node) {
            if (node.alpha <= 0.f) return;
            glm::vec4 tint(1.f, 1.f, 1.f, node.alpha);
            // The tint starts afresh at each node, so a button colours the graphics on its own
            // object and not those on its children.
            if (const Button* button = node.object.getComponent<Button>(); button && button->enabled())
                tint *= button->tint(node.interactable).vec();
            for (const Graphic* g : node.object.getComponents<Graphic>()) {
                if (!g->enabled()) continue;
                if (const auto* image = dynamic_cast<const Image*>(g)) addImage(*image, node, tint);
                else if (const auto* text = dynamic_cast<const Text*>(g)) addText(*text, node, tint);
            }
        });
    }
}

void UiRenderer::createGpuObjects() {
    program_ = linkShaderProgram(shaders::kUiVertex, shaders::kUiFragment, "ui");
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    glUseProgram(program_);
    // Texture units 0 and 1 must match the ones render() binds the sprite and glyph textures to.
    glUniform1i(glGetUniformLocation(program_, "uSprites"), 0);
    glUniform1i(glGetUniformLocation(program_, "uGlyphs"), 1);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index in this table is the attribute location, so its order has to agree with the vertex
    // shader's inputs; `size` counts floats.
    const struct {
        int size;
        std::size_t offset;
    } attributes[] = {{2, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)},   {4, offsetof(Vertex, color)},
                      {2, offsetof(Vertex, local)},    {2, offsetof(Vertex, half)}, {4, offsetof(Vertex, shape)},
                      {2, offsetof(Vertex, kind)}};
    for (GLuint i = 0; i < std::size(attributes); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(attributes[i].offset));
    }

    glGenTextures(1, &spriteTexture_);
    uploadSprites();

    const int size = fonts_.atlas().size();
    glGenTextures(1, &glyphTexture_);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    // Only reserves one byte per texel; upload() fills it with glTexSubImage2D, which relies on
    // the atlas keeping this size.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // Snapped labels sample texel centres, so linear filtering leaves glyphs as rasterised.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The atlas changes only when a picture is added: premultiply then, and
// build mipmaps.
void UiRenderer::uploadSprites() {
    // Works on a copy, so sprites_ keeps its straight alpha. Adding 127 rounds to the nearest
    // value: colour 200 at alpha 128 gives 25727 / 255 = 100.
    std::vector<std::uint8_t> premultiplied = sprites_.pixels();
    for (std::size_t i = 0; i < premultiplied.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            premultiplied[i + c] = static_cast<std::uint8_t>((premultiplied[i + c] * premultiplied[i + 3] + 127) / 255);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadMipmappedRgba(sprites_.width(), sprites_.height(), premultiplied);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    spriteRevision_ = sprites_.revision();
}

void UiRenderer::upload() {
    if (sprites_.revision() != spriteRevision_) uploadSprites();
    const GlyphAtlas& atlas = fonts_.atlas();
    if (atlas.revision() != glyphRevision_) {
        glBindTexture(GL_TEXTURE_2D, glyphTexture_);
        // Rows are one byte per pixel and tightly packed; the default alignment of 4 would skew an
        // atlas whose width is not a multiple of four.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.size(), atlas.size(), GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels().data());
        glyphRevision_ = atlas.revision();
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replaces the whole buffer, so its size follows the vertex count from frame to frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
}

void UiRenderer::render() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Entries 2 and 3 are the viewport's width and height; either can be 0, and then there is
    // nothing to lay out for.
    const glm::ivec2 screen(viewport[2], viewport[3]);
    if (screen.x <= 0 || screen.y <= 0) return;

    rebuild_ = false;
    build(screen);
    // rebuild_ is not looked at again, so a frame costs two builds at most.
    if (rebuild_) build(screen);  // the glyph atlas was emptied part-way
    if (vertices_.empty()) return;
    if (!program_) createGpuObjects();

    // These three switches are put back at the end; the blend function, program and texture
    // bindings stay as set below.
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Source colour is added unscaled, which suits the premultiplied sprite texture and expects
    // the fragment shader to put out premultiplied colour.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(program_);
    glBindVertexArray(vao_);
    upload();
    glUniform2f(screenUniform_, static_cast<float>(screen.x), static_cast<float>(screen.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);

    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
}

}  // namespace engine
