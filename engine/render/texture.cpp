/*
 * Takes over the pixel bytes, asserts that they match the size, and numbers each texture.
 */
#include "engine/render/texture.h"

#include <atomic>
#include <cassert>

namespace engine {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    assert(width > 0 && height > 0 && "Texture needs a positive size");
    assert(pixels_.size() == std::size_t(width) * std::size_t(height) * 4 &&
           "Texture pixels must be width*height RGBA");
    // Atomic, so textures made on different threads get different ids, counting from 1.
    static std::atomic<std::uint64_t> next{1};
    id_ = next++;
}

}  // namespace engine
