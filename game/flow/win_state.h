#pragma once
// The battle is won: the flow waits here until the win panel's button loads
// the next level.
#include "game/flow/battle_result_state.h"

namespace game {

class WinState final : public BattleResultState {
public:
    WinState(AnalyticsSystem& analyticsSystem, AudioSystem& audioSystem)
        : BattleResultState(analyticsSystem, audioSystem, true) {}
};

}  // namespace game
