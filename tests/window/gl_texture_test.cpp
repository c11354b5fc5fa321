// Mipmaps filtered on the CPU: every level matches what the driver's own
// glGenerateMipmap makes from the same picture, for even, odd and thin sizes,
// and the upload holds the whole chain down to 1 x 1.
#include <cstdint>
#include <random>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/platform/window/gl_texture.h"
#include "tests/window/window_fixture.h"

namespace {

using namespace engine;

// Uses the driver as the reference for the engine's CPU mipmaps, comparing bytes with no
// tolerance. Each test fills a picture with seeded noise, lets glGenerateMipmap build one chain,
// and reads that back level by level through readLevel. The first test sets it against
// nextMipmapLevel called in a loop, the second against a texture filled by uploadMipmappedRgba.
// Reads and uploads act on whichever texture is bound, so binding comes first throughout.
class MipmapTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
    static std::vector<std::uint8_t> noise(int width, int height, unsigned seed) {
        std::mt19937 random(seed);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        for (std::uint8_t& byte : rgba) byte = static_cast<std::uint8_t>(random() & 0xff);
        return rgba;
    }
    // Width and height must be the level's true size: GL writes the whole level into the buffer
    // and is not told how long it is.
    static std::vector<std::uint8_t> readLevel(int level, int width, int height) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
};

TEST_F(MipmapTest, EveryLevelMatchesTheDriversOwnMipmaps) {
    const struct {
        int width, height;
    } sizes[] = {{128, 128}, {512, 384}, {37, 91}, {300, 70}, {133, 47}, {5, 3}, {1, 9}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const std::vector<std::uint8_t> picture = noise(size.width, size.height, size.width * 7 + size.height);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        std::vector<std::uint8_t> level = picture;
        int width = size.width, height = size.height;
        // Runs until both sides are 1, with a side that gets there first staying at 1: 5x3 goes to
        // 2x1 and then 1x1.
        for (int l = 1; width > 1 || height > 1; ++l) {
            // Takes the size of the level being reduced, so it must run before the halving below.
            // Its input is our own previous level, so an error would carry on down the chain.
            level = nextMipmapLevel(level, width, height);
            width = std::max(1, width / 2);
            height = std::max(1, height / 2);
            ASSERT_EQ(level.size(), static_cast<std::size_t>(width) * height * 4);
            EXPECT_EQ(level, readLevel(l, width, height)) << "level " << l;
        }
        glDeleteTextures(1, &texture);
    }
}

TEST_F(MipmapTest, TheUploadHoldsEveryLevelDownToOnePixel) {
    const std::vector<std::uint8_t> picture = noise(64, 48, 3);
    GLuint ours = 0, theirs = 0;
    glGenTextures(1, &ours);
    glBindTexture(GL_TEXTURE_2D, ours);
    uploadMipmappedRgba(64, 48, picture);
    glGenTextures(1, &theirs);
    glBindTexture(GL_TEXTURE_2D, theirs);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 48, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Seven levels, as 64 >> 6 is 1. The shorter side is already 1 at level 5, and 48 >> 6 would
    // be 0 without the max.
    for (int l = 0; l <= 6; ++l) {
        const int width = std::max(1, 64 >> l), height = std::max(1, 48 >> l);
        glBindTexture(GL_TEXTURE_2D, theirs);
        const std::vector<std::uint8_t> expected = readLevel(l, width, height);
        glBindTexture(GL_TEXTURE_2D, ours);
        EXPECT_EQ(readLevel(l, width, height), expected) << "level " << l;
    }
    glDeleteTextures(1, &ours);
    glDeleteTextures(1, &theirs);
}

}  // namespace
