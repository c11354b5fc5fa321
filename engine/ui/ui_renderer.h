#pragma once
// Draws every canvas over the 3D view with OpenGL 3.3: add it after the 3D
// renderer so its render() runs later in the frame. Needs a current OpenGL
// context when render() runs; GL objects are made on the first render and
// released by the destructor (keep the context alive until then). Reads the
// scene only. Missing fonts and unknown sprite names are reported once on
// stderr and drawn as nothing and as a plain shape respectively.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_library.h"
#include "engine/ui/sprite_atlas.h"

namespace engine {

class Image;
class Text;

class UiRenderer final : public Module {
public:
    UiRenderer();
    ~UiRenderer() override;

    FontLibrary& fonts() { return fonts_; }
    const SpriteAtlas& sprites() const { return sprites_; }
    // Makes a picture made at run time (straight-alpha RGBA, rows from the
    // top) drawable as an Image sprite named `name`; see SpriteAtlas::add.
    void addSprite(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgbaRowsFromTop) {
        sprites_.add(name, width, height, rgbaRowsFromTop);
    }

    // Draws all canvases into the current viewport.
    void render() override;
    // Messages about bad content seen so far (missing fonts, unknown sprites).
    const std::set<std::string>& problems() const { return problems_; }

private:
    struct Vertex {
        glm::vec2 position;  // screen pixels
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;  // pixels from the shape's centre, in its own axes
        glm::vec2 half;   // the shape's half size in pixels
        glm::vec4 shape;  // corner radius, softness, fill method, fill amount
        glm::vec2 kind;   // 0 plain, 1 sprite, 2 glyph; shade
    };
    void build(glm::ivec2 screenSize);
    void addImage(const Image& image, const UiNode& node, glm::vec4 tint);
    void addText(const Text& text, const UiNode& node, glm::vec4 tint);
    void addQuad(const glm::vec2 corners[4], const glm::vec2 uv[4], const glm::vec2 local[4], glm::vec4 color,
                 glm::vec2 half, glm::vec4 shape, glm::vec2 kind);
    void report(const std::string& message);
    void createGpuObjects();
    void upload();
    void uploadSprites();

    FontLibrary fonts_;
    SpriteAtlas sprites_;
    std::vector<Vertex> vertices_;
    std::vector<Canvas*> canvases_;  // kept so a frame allocates nothing
    glm::ivec2 screen_{0};           // of the frame being built
    std::set<std::string> problems_;
    bool rebuild_ = false;

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, spriteTexture_ = 0, glyphTexture_ = 0;
    int screenUniform_ = -1;
    std::uint64_t glyphRevision_ = 0, spriteRevision_ = 0;
};

}  // namespace engine
