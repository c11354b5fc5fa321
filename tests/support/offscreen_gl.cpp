/*
 * Gives tests a hidden OpenGL window and a framebuffer to draw into, reads the pixels back and
 * saves them as PNG pictures. The constructor makes the context, or keeps the reason it could not;
 * resize must then run before drawing or reading, as it creates the target and sets the size that
 * read uses. Pixels stay bottom row first until writeScreenshot flips them.
 */
#include "tests/support/offscreen_gl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <epoxy/gl.h>

// This test helper's own copy of the writer, so it cannot clash with the engine's.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace testsupport {

OffscreenGl::OffscreenGl() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // SDL applies these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) error_ = SDL_GetError();
}

OffscreenGl::~OffscreenGl() {
    // Framebuffer objects belong to the context and must be deleted while it exists; the context
    // goes before its window, and SDL last.
    if (context_) release();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void OffscreenGl::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    // Zeroed names make a second release do nothing.
    framebuffer_ = colour_ = 0;
}

void OffscreenGl::resize(glm::ivec2 size) {
    release();
    size_ = size;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glViewport(0, 0, size.x, size.y);
    clear({0.f, 0.f, 0.f, 1.f});
}

void OffscreenGl::clear(glm::vec4 colour) const {
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<std::uint8_t> OffscreenGl::read() const {
    // The cast comes first so the product is computed in size_t, not int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size_.x) * size_.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

glm::ivec4 pixelAt(const std::vector<std::uint8_t>& pixels, glm::ivec2 size, glm::ivec2 point) {
    // Four bytes per pixel, row by row: in a picture 4 wide, point (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36. The point must lie inside the picture, as nothing checks it.
    const std::uint8_t* px = &pixels[(static_cast<std::size_t>(point.y) * size.x + point.x) * 4];
    return {px[0], px[1], px[2], px[3]};
}

void writeScreenshot(const std::string& folder, const std::string& name, const std::vector<std::uint8_t>& pixels,
                     glm::ivec2 size) {
    const char* build = std::getenv("IRONMARCH_BUILD_DIR");
    const auto dir =
        (build ? std::filesystem::path(build) : std::filesystem::temp_directory_path()) / "screenshots" / folder;
    std::filesystem::create_directories(dir);
    // GL rows run bottom-up, picture rows top-down.
    stbi_flip_vertically_on_write(1);
    ASSERT_NE(stbi_write_png((dir / name).string().c_str(), size.x, size.y, 4, pixels.data(), size.x * 4), 0)
        << (dir / name);
}

}  // namespace testsupport
