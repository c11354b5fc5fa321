#pragma once
// Components of one class on an authored object and its switched-on
// descendants, for the content rules. The objects of a file under check are
// in no scene, so none of them counts as active in the hierarchy yet: the
// objects' own switches are followed instead.
#include <vector>

#include "engine/core/object.h"

namespace game {

namespace detail {
template <class T>
void CollectActive(const engine::Object& root, std::vector<const T*>& out) {
    if (!root.activeSelf()) return;
    for (const T* found : root.getComponents<T>()) out.push_back(found);
    for (const auto& child : root.children()) CollectActive(*child, out);
}
}  // namespace detail

// In hierarchy order, `root` first; none when `root` itself is switched off.
template <class T>
std::vector<const T*> ActiveUnder(const engine::Object& root) {
    std::vector<const T*> out;
    detail::CollectActive(root, out);
    return out;
}

}  // namespace game
