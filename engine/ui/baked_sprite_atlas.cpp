// SpriteAtlas::generate: the pictures the sprite baker painted when the game
// was built, unpacked from the table it wrote.
#include <cassert>
#include <cstddef>

#include "engine/ui/sprite_atlas.h"
#include "engine/ui/sprite_runs.h"

namespace engine {

namespace detail {
// Written by tools/sprite_baker into the build folder.
extern const int kBakedSpriteWidth, kBakedSpriteHeight;
extern const unsigned char kBakedSpriteRuns[];
extern const std::size_t kBakedSpriteRunBytes;
}  // namespace detail

SpriteAtlas SpriteAtlas::generate() {
    SpriteAtlas atlas = layOut();
    [[maybe_unused]] const bool fits =
        detail::kBakedSpriteWidth == atlas.width_ && detail::kBakedSpriteHeight == atlas.height_ &&
        detail::unpackSpriteRuns(detail::kBakedSpriteRuns, detail::kBakedSpriteRunBytes, atlas.pixels_);
    assert(fits && "the baked sprite atlas does not fit the pictures' layout: the sprite baker's output is stale");
    return atlas;
}

}  // namespace engine
