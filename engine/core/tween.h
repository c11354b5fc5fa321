#pragma once
// Tweens: values driven over time with easing. (Filled in by the tween work.)
namespace engine {

class TweenManager {
public:
    void tick() {}
};

}  // namespace engine
