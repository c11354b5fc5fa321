#pragma once

namespace game {

// What the merge panel is opened with: whether it plays its entrance
// animation (at the start of a level) or appears at once (back from the
// new-unit panel).
struct PayloadData {
    explicit PayloadData(bool isShowAnimation) : IsShowAnimation(isShowAnimation) {}

    bool IsShowAnimation = false;
};

}  // namespace game
