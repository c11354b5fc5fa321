#pragma once
// Names of object layers (0..31), read from the content folder's layers.json:
// {"layers": {"Default": 0, "Cells": 8}}. "Default" is always layer 0.
#include <map>
#include <optional>
#include <string>

namespace engine {

class LayerTable {
public:
    static constexpr int kLayerCount = 32;

    LayerTable();
    std::optional<int> find(const std::string& name) const;
    // Adds a name; false when the name or the number is taken, or out of range.
    bool add(const std::string& name, int layer);
    std::string names() const;  // "Default, Cells, ..." for messages
    const std::map<std::string, int>& all() const { return layers_; }

private:
    std::map<std::string, int> layers_;
};

}  // namespace engine
