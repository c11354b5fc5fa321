/*
 * Hands the body over to the timed death routine on entry and has no part in it afterwards;
 * leaving the state does not stop it.
 */
#include "game/battle/states/player_unit_death_state.h"

#include "game/battle/states/death_sequence.h"
#include "game/battle/unit_controller.h"
#include "game/core/game_assert.h"
#include "game/core/i_coroutine_system.h"

namespace game {

void PlayerUnitDeathState::Enter(glm::vec3 ragdollPushDirection) {
    // Checked first because the next line dereferences the pointer.
    GAME_CHECK(_coroutineSystem, "a unit in battle needs the game's routine runner; its Init was given none");
    _coroutineSystem->StartCoroutine(DeathSequence(&_unitController, ragdollPushDirection, LYING_SECONDS));
}

}  // namespace game
