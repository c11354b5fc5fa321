#include "game/flow/auto_battle_state.h"

#include "game/feedback/vibration_system.h"

namespace game {
namespace {
constexpr float BATTLE_START_VIBRATION = 100.f;
}  // namespace

AutoBattleState::AutoBattleState(IStateMachine& stateMachine, VibrationSystem& vibrationSystem)
    : _stateMachine(stateMachine), _vibrationSystem(vibrationSystem) {}

void AutoBattleState::Enter(UnitContainerList playerUnits) {
    _playerUnits = std::move(playerUnits);
    _vibrationSystem.VibrateControl(BATTLE_START_VIBRATION, BATTLE_START_VIBRATION);
}

void AutoBattleState::Update() { _vibrationSystem.Tick(); }

void AutoBattleState::LateUpdate() {}

}  // namespace game
