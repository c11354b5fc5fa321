#pragma once
// An enemy soldier just set up: it gets on the navigation mesh, then the
// battle controller puts it into its idle state.
#include "game/core/i_state.h"

namespace game {

class UnitController;

class EnemyStartBattleState final : public IState {
public:
    explicit EnemyStartBattleState(UnitController& unitController) : _unitController(unitController) {}

    void Enter() override;
    void Exit() override {}

private:
    UnitController& _unitController;
};

}  // namespace game
