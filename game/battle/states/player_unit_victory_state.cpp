#include "game/battle/states/player_unit_victory_state.h"

#include "engine/core/engine.h"
#include "game/battle/unit_controller.h"

namespace game {

void PlayerUnitVictoryState::Enter() {
    _unitController.SetActiveNavAgentEnabled(false);
    _animator.SetTrigger(UnitAnimatorData::VICTORY_TRIGGER_HASH);
    // The animator asset says how many victory animations it has.
    const int amount = _animator.GetInteger(UnitAnimatorData::VICTORY_ANIMATIONS_AMOUNT_HASH);
    _animator.SetFloat(UnitAnimatorData::ANIMATION_RANDOMNESS_HASH,
                       static_cast<float>(engine::Engine::current().random().range(0, amount)));
}

}  // namespace game
