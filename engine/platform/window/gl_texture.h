#pragma once
// Uploading RGBA pictures with their mipmaps, shared by everything that draws
// with the window's GL context.
//
// The mipmap levels are filtered here rather than by glGenerateMipmap: under
// a software rasteriser the driver makes them with a blit whose shaders it
// compiles on first use, which costs over 100 ms of the start. The filter is
// the one that blit applies (bilinear at the smaller level's texel centres,
// with 8-bit weights and rounding), so the levels come out the same. Main
// thread only, with a current GL context.
#include <cstdint>
#include <vector>

namespace engine {

// The next mipmap level of a `width` x `height` RGBA8 picture:
// max(1, width / 2) x max(1, height / 2).
std::vector<std::uint8_t> nextMipmapLevel(const std::vector<std::uint8_t>& rgba, int width, int height);

// Fills the texture bound to GL_TEXTURE_2D with `rgba` as level 0 and every
// smaller level down to 1 x 1.
void uploadMipmappedRgba(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
