/*
 * Hands a dead boss over to a DeathSequence routine on the coroutine system; the state keeps no
 * progress of its own, and leaving it stops nothing.
 */
#include "game/enemies/boss/boss_death_state.h"

#include "game/battle/states/death_sequence.h"
#include "game/battle/unit_controller.h"
#include "game/core/game_assert.h"
#include "game/core/i_coroutine_system.h"

namespace game {

void BossDeathState::Enter(glm::vec3 ragdollPushDirection) {
    GAME_CHECK(_coroutineSystem, "a boss in battle needs the game's routine runner; its Init was given none");
    _coroutineSystem->StartCoroutine(DeathSequence(&_unitController, ragdollPushDirection, LYING_SECONDS, SINK_DEPTH));
}

}  // namespace game
