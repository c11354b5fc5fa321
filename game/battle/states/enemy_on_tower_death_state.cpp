#include "game/battle/states/enemy_on_tower_death_state.h"

#include "game/battle/states/death_sequence.h"
#include "game/battle/unit_controller.h"
#include "game/core/game_assert.h"
#include "game/core/i_coroutine_system.h"

namespace game {

void EnemyOnTowerDeathState::Enter(glm::vec3 ragdollPushDirection) {
    GAME_CHECK(_coroutineSystem, "a unit in battle needs the game's routine runner; its Init was given none");
    // From now on the soldier no longer moves with the tower.
    _unitController.object().setParent(nullptr);
    _coroutineSystem->StartCoroutine(DeathSequence(&_unitController, ragdollPushDirection, LYING_SECONDS));
}

}  // namespace game
