/*
 * Starts the boss glide through one animator trigger and can tell a caller beforehand whether the
 * controller has it. Both use the same parameter id, so the answer and the action refer to the
 * same trigger.
 */
#include "game/camera/cutscene_camera.h"

#include "engine/anim/anim.h"
#include "engine/anim/controller_graph.h"

namespace game {
namespace {
constexpr auto MOVE_TO_BOSS = engine::Animator::paramId(CutsceneCamera::MOVE_TO_BOSS_TRIGGER);
}  // namespace

void CutsceneCamera::describe(engine::Fields<CutsceneCamera>& f) {
    f.add("_animator", &CutsceneCamera::_animator, "the camera's animator with the trigger \"MoveToBoss\"");
}

void CutsceneCamera::MoveToBoss() {
    engine::Animator* animator = _animator.get();
    if (!animator) return;
    // Switched before the trigger is set, so the glide does not begin on game time.
    animator->setRealTime(true);
    animator->setTrigger(MOVE_TO_BOSS);
}

bool CutsceneCamera::HasMoveToBossAnimation() const {
    const engine::Animator* animator = _animator.get();
    // A negative index means the graph has no such parameter.
    return animator && animator->controller() && animator->controller()->graph().parameterIndex(MOVE_TO_BOSS) >= 0;
}

ENGINE_REGISTER(CutsceneCamera)

}  // namespace game
