#pragma once
// The third level's tutorial: a few seconds into the battle the game stops,
// every panel hides and a finger pulses on a marked spot of the battlefield;
// the player's touch on that spot fires a free rocket there, brings the
// battle panel back with the rocket's view and lets the game go on. Until
// then the rocket is restricted, so the player cannot fire it early.
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/tutorials/tutorial_base.h"

namespace game {

class TutorialRocket final : public TutorialBase {
    ENGINE_REFLECTED(TutorialRocket)
public:
    static constexpr float DELAY_AFTER_BATTLE_START = 4.f;
    // World units, on the ground plane: a touch closer than this to the spot counts.
    static constexpr float TOUCH_RADIUS = 1.5f;

    static void describe(engine::Fields<TutorialRocket>& f);

    bool Load(const Collaborators& collaborators) override;
    void LoadTutorial(UIRoot& uiRoot, TimeScaleSystem& timeScaleSystem, AbilityBase& rocketAbility, Merger& merger);

private:
    void StartTutorial();
    engine::Routine TutorialSquence();

    engine::Handle<engine::Object> _rocketPoint;
    engine::Handle<UIRoot> _uiRoot;
    TimeScaleSystem* _timeScaleSystem = nullptr;
    AbilityBase* _rocketAbility = nullptr;
    engine::Handle<TutorialFingerMovementPanel> _finger;
};

}  // namespace game
