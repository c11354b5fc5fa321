#pragma once
// The second camera of a boss level: inactive until the boss introduction,
// then it draws (it is authored deeper than the game camera) and glides
// toward the boss along its own authored animation, in real time, so the
// glide plays while the game is paused.
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
}

namespace game {

class CutsceneCamera final : public engine::Component {
    ENGINE_REFLECTED(CutsceneCamera)
public:
    static constexpr const char* MOVE_TO_BOSS_TRIGGER = "MoveToBoss";

    static void describe(engine::Fields<CutsceneCamera>& f);

    // Starts the glide: the trigger "MoveToBoss" on the animator.
    void MoveToBoss();
    // Whether there is a glide to play: an animator whose controller offers
    // "MoveToBoss".
    bool HasMoveToBossAnimation() const;

private:
    engine::Handle<engine::Animator> _animator;
};

}  // namespace game
