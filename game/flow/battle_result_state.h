#pragma once
// What the won and the lost battle share: on entry the result is reported
// and the music fades out a second later; then the flow waits here,
// unticked, until the result panel's button loads a level. Entered by the
// battle controller at the deciding death.
#include "game/core/i_state.h"

namespace game {

class AnalyticsSystem;
class AudioSystem;

class BattleResultState : public IState {
public:
    void Enter() override;
    void Exit() override {}

protected:
    BattleResultState(AnalyticsSystem& analyticsSystem, AudioSystem& audioSystem, bool isWin)
        : _analyticsSystem(analyticsSystem), _audioSystem(audioSystem), _isWin(isWin) {}

private:
    AnalyticsSystem& _analyticsSystem;
    AudioSystem& _audioSystem;
    const bool _isWin;
};

}  // namespace game
