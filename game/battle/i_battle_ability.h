#pragma once
namespace game {

// The player's battle ability as the battle drives it: ticked once per
// battle frame, after the participants and the camera, so taps and charging
// happen only while a battle runs.
class IBattleAbility {
public:
    virtual ~IBattleAbility() = default;
    virtual void Tick() = 0;
};

}  // namespace game
