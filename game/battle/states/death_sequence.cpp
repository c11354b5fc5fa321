/*
 * Plays a unit's death over many frames: ragdoll push, a rest, sinking, then destruction. The unit
 * can vanish during any wait, so the handle is tested again after each one.
 */
#include "game/battle/states/death_sequence.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/battle/unit_controller.h"

namespace game {

engine::Routine DeathSequence(engine::Handle<UnitController> unit, glm::vec3 ragdollPushForce, float lyingSeconds,
                              float sinkDepth) {
    co_await engine::wait::nextFrame();
    if (!unit) co_return;
    unit->TurnOnRagdollWithForce(ragdollPushForce);
    unit->SetDesaturatedTexture();
    co_await engine::wait::seconds(lyingSeconds);
    if (!unit) co_return;
    const glm::vec3 start = unit->transform().position();
    const glm::vec3 end = start - glm::vec3(0.f, sinkDepth, 0.f);
    unit->FrezeRagdolls();
    float t = 0.f;
    // Sinking takes about one second whatever the depth: at depth 2 and t = 0.25 the unit is 0.5
    // lower. The clamp ends the last step exactly at the end point.
    do {
        t += engine::engineTime().deltaTime();
        unit->transform().setPosition(start + (end - start) * std::clamp(t, 0.f, 1.f));
        co_await engine::wait::nextFrame();
        if (!unit) co_return;
    } while (t <= 1.f);
    unit->DestroyUnit();
}

}  // namespace game
