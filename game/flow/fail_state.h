#pragma once
// The battle is lost: the flow waits here until the lose panel's button
// loads the level again.
#include "game/flow/battle_result_state.h"

namespace game {

class FailState final : public BattleResultState {
public:
    FailState(AnalyticsSystem& analyticsSystem, AudioSystem& audioSystem)
        : BattleResultState(analyticsSystem, audioSystem, false) {}
};

}  // namespace game
