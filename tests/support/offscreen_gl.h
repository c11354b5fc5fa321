#pragma once
// For tests that draw and read pixels back: a hidden SDL window whose
// OpenGL 3.3 core context is current, drawing into a framebuffer of a chosen
// size, and the writing of screenshots under the build tree.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct SDL_Window;

namespace testsupport {

class OffscreenGl {
public:
    OffscreenGl();
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // Empty, or why no context could be made (tests then skip).
    const std::string& error() const { return error_; }
    // A fresh framebuffer of `size` pixels as the target, cleared to black.
    void resize(glm::ivec2 size);
    void clear(glm::vec4 colour) const;
    glm::ivec2 size() const { return size_; }
    // RGBA, rows from the bottom.
    std::vector<std::uint8_t> read() const;

private:
    void release();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
    unsigned framebuffer_ = 0, colour_ = 0;
    glm::ivec2 size_{0};
};

// The pixel at `point` (from the bottom-left) of a picture read back above.
glm::ivec4 pixelAt(const std::vector<std::uint8_t>& pixels, glm::ivec2 size, glm::ivec2 point);

// Writes a picture read back above to <build>/screenshots/<folder>/<name>
// (the temporary folder when the build folder is unknown); fails the test
// when the file cannot be written.
void writeScreenshot(const std::string& folder, const std::string& name, const std::vector<std::uint8_t>& pixels,
                     glm::ivec2 size);

}  // namespace testsupport
