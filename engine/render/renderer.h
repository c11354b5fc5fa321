#pragma once
// The renderer module: draws the main camera's view of the loaded scenes
// into the current GL framebuffer once per frame (Module::render), and reads
// the frame back for screenshots.
//
// Needs a current OpenGL 3.3 core context for its whole life (make the window
// first, destroy the renderer before it). Only reads the scene: it never
// changes game state, so a headless run simply does not add it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int meshInstances = 0;
    int sprites = 0;  // pictures, particles and trail segments
};

struct FrameImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
    // Pixel from the bottom-left corner, like screen points.
    glm::u8vec4 at(int x, int yFromBottom) const;
};

class Renderer final : public Module {
public:
    // `drawableSize` reports the framebuffer size in pixels each frame.
    explicit Renderer(std::function<glm::ivec2()> drawableSize);
    ~Renderer() override;

    void render() override;

    const RenderStats& lastFrameStats() const { return stats_; }
    // Reads the frame drawn last (call before the window's swap).
    FrameImage readFrame() const;
    // Writes the frame drawn last as a PNG; false with a message on stderr
    // naming the file when it cannot be written.
    bool captureFrame(const std::string& path) const;

    int shadowMapSize() const { return shadowMapSize_; }

private:
    struct Gpu;
    std::unique_ptr<Gpu> gpu_;
    std::function<glm::ivec2()> drawableSize_;
    RenderStats stats_;
    int shadowMapSize_ = 1024;
};

}  // namespace engine
