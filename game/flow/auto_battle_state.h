#pragma once
// The battle phase, entered by the merge field with its squads in cell
// order: the squads' bodies go to the battle controller, which the state
// ticks every frame, with the vibration throttle. Entering reports the
// battle's start and fades the board music over to the battle music.
#include "game/core/i_late_update_state.h"
#include "game/core/i_payload_state.h"
#include "game/core/i_update_state.h"
#include "game/merge/unit_container.h"

namespace game {

class AnalyticsSystem;
class AudioSystem;
class BattleControllerSystem;
class IStateMachine;
class VibrationSystem;

class AutoBattleState final : public IPayloadState<UnitContainerList>, public IUpdateState, public ILateUpdateState {
public:
    AutoBattleState(IStateMachine& stateMachine, BattleControllerSystem& battleControllerSystem,
                    VibrationSystem& vibrationSystem, AnalyticsSystem& analyticsSystem, AudioSystem& audioSystem);

    void Enter(UnitContainerList playerUnits) override;
    void Update() override;
    void LateUpdate() override;
    void Exit() override {}

    // The squads the battle was given.
    const UnitContainerList& PlayerUnits() const { return _playerUnits; }

private:
    IStateMachine& _stateMachine;
    BattleControllerSystem& _battleControllerSystem;
    VibrationSystem& _vibrationSystem;
    AnalyticsSystem& _analyticsSystem;
    AudioSystem& _audioSystem;
    UnitContainerList _playerUnits;
};

}  // namespace game
