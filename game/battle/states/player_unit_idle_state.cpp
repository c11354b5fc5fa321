/*
 * Clears the animator's moving flag when entered and nothing else.
 */
#include "game/battle/states/player_unit_idle_state.h"

#include "game/battle/unit_animator_data.h"

namespace game {

void PlayerUnitIdleState::Enter() { _animatorData.SetBool(UnitAnimatorData::IS_MOVING_HASH, false); }

}  // namespace game
