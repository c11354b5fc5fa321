/*
 * Maps layer names to numbers and keeps the pairing one to one, with "Default" at 0 from the
 * start.
 */
#include "engine/assets/layer_table.h"

namespace engine {

LayerTable::LayerTable() { layers_["Default"] = 0; }

std::optional<int> LayerTable::find(const std::string& name) const {
    auto it = layers_.find(name);
    if (it == layers_.end()) return std::nullopt;
    return it->second;
}

bool LayerTable::add(const std::string& name, int layer) {
    if (layer < 0 || layer >= kLayerCount || name.empty()) return false;
    // Adding a known pair again succeeds, but reusing its name or number differently fails:
    // ("Default", 0) gives true, ("Water", 0) false.
    for (const auto& [known, number] : layers_)
        if (known == name || number == layer) return known == name && number == layer;
    layers_[name] = layer;
    return true;
}

std::string LayerTable::names() const {
    std::string out;
    for (const auto& [name, number] : layers_) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace engine
