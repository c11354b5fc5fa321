#pragma once
// The board phase: reports the level's start, opens the curtain and starts
// the board music, then ticks the merge field and the vibration throttle
// every frame.
#include "engine/core/handle.h"
#include "game/core/i_state.h"
#include "game/core/i_update_state.h"

namespace game {

class AnalyticsSystem;
class AudioSystem;
class Curtain;
class Merger;
class MoneySystem;
class VibrationSystem;

class ArmyManagementState final : public IState, public IUpdateState {
public:
    // Held while the digit-1 developer key is down: money added every frame.
    static constexpr int DEVELOPER_MONEY_PER_FRAME = 1000;

    ArmyManagementState(engine::Handle<Curtain> curtain, VibrationSystem& vibrationSystem, MoneySystem& moneySystem,
                        AnalyticsSystem& analyticsSystem, AudioSystem& audioSystem);

    void Enter() override;
    void Update() override;
    void Exit() override {}

private:
    engine::Handle<Curtain> _curtain;
    VibrationSystem& _vibrationSystem;
    MoneySystem& _moneySystem;
    AnalyticsSystem& _analyticsSystem;
    AudioSystem& _audioSystem;
    engine::Handle<Merger> _merger;
};

}  // namespace game
