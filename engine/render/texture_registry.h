#pragma once
// Named pictures for picture renderers and particles. The generated ones are
// always there: "white", "circle", "glow", "ring", "tile", "bar", "star",
// "marker", "smoke", "spark", "beam"; other modules add their own (a sprite atlas).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

class TextureRegistry {
public:
    static TextureRegistry& instance();

    // Null when no picture has that name.
    std::shared_ptr<const Texture> find(const std::string& name) const;
    void add(const std::string& name, std::shared_ptr<const Texture> texture);
    std::vector<std::string> names() const;

private:
    TextureRegistry();
    std::map<std::string, std::shared_ptr<const Texture>> textures_;
};

}  // namespace engine
