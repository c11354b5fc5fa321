/*
 * Teaches the rocket by stopping the battle until the player touches a marked spot. Loading
 * restricts the ability and subscribes to the battle start, which launches a routine. The routine
 * pauses the game, grants the ability and checks the pointer frame by frame; an accepted touch
 * fires the rocket and lets the battle go on.
 */
#include "game/tutorials/tutorial_rocket.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "game/abilities/ability_base.h"
#include "game/core/time_scale_system.h"
#include "game/ui/battle_panel.h"
#include "game/ui/tutorial_finger_movement_panel.h"
#include "game/ui/ui_root.h"

namespace game {

ENGINE_REGISTER(TutorialRocket)

namespace {

// Drops the height, so the distance to the spot is measured along the ground only.
glm::vec2 Ground(const glm::vec3& point) { return {point.x, point.z}; }

}  // namespace

void TutorialRocket::describe(engine::Fields<TutorialRocket>& f) {
    f.base<TutorialBase>();
    f.add("_rocketPoint", &TutorialRocket::_rocketPoint, "the spot on the battlefield the player must touch");
}

bool TutorialRocket::Load(const Collaborators& collaborators) {
    if (!HasCollaborators(collaborators, true)) return false;
    // Without a spot to touch the game would stay stopped for good.
    if (!_rocketPoint) {
        WarnSkipped("_rocketPoint");
        return false;
    }
    LoadTutorial(*collaborators.uiRoot, *collaborators.timeScaleSystem, *collaborators.rocketAbility,
                 *collaborators.merger);
    return true;
}

void TutorialRocket::LoadTutorial(UIRoot& uiRoot, TimeScaleSystem& timeScaleSystem, AbilityBase& rocketAbility,
                                  Merger& merger) {
    _uiRoot = &uiRoot;
    _timeScaleSystem = &timeScaleSystem;
    _rocketAbility = &rocketAbility;
    _finger = FindFinger(uiRoot);
    SubscribeToField(merger, &Merger::OnBattleStarted, &TutorialRocket::StartTutorial);
    // Stays in force until the routine has accepted a touch and lifts it just before firing.
    _rocketAbility->SetRestriction(true);
}

void TutorialRocket::StartTutorial() { startRoutine(TutorialSquence()); }

engine::Routine TutorialRocket::TutorialSquence() {
    // The wait comes before the pause, so the battle runs for this delay before it is stopped.
    co_await engine::wait::seconds(DELAY_AFTER_BATTLE_START);
    _timeScaleSystem->Pause();
    if (UIRoot* ui = _uiRoot.get()) ui->EnablePanel(UIPanelType::None);
    _rocketAbility->AddAbility();
    if (TutorialFingerMovementPanel* finger = _finger.get()) finger->StartShow(_rocketPoint, true);
    const engine::Input* input = engine::Engine::current().module<engine::Input>();
    // The touch is seen in one frame and the rocket fired in the next, at
    // wherever the pointer is then.
    bool isTouched = false;
    for (;;) {
        // `input` needs no test here, since isTouched can become true only in the branch that has
        // tested it. The restriction is lifted before the ability is forced, and time restarts
        // last, once the panels are back and the tutorial is recorded as passed.
        if (isTouched) {
            _rocketAbility->SetRestriction(false);
            _rocketAbility->ForceUseAbility(input->pointerPosition());
            UIRoot* ui = _uiRoot.get();
            if (ui) ui->EnablePanel(UIPanelType::BattleState);
            if (TutorialFingerMovementPanel* finger = _finger.get()) finger->Stop();
            if (BattlePanel* panel = ui ? ui->FindPanel<BattlePanel>() : nullptr) panel->ActivateAbilityPanel();
            SetTutorialPassed();
            _timeScaleSystem->Play();
            co_return;
        }
        if (input && input->pointerPressed()) {
            const glm::vec3 touched = _rocketAbility->GetWorldTouchPosition(input->pointerPosition());
            const engine::Object* spot = _rocketPoint.get();
            // If the spot has gone, the touch is measured against itself, and the test of `spot`
            // below refuses it despite the zero distance.
            const glm::vec2 offset = Ground(touched) - Ground(spot ? spot->transform().position() : touched);
            // Squared lengths are compared, which avoids a square root: an offset of (3, 4) gives
            // 25, to be below the squared radius. A touch exactly on the radius does not count.
            isTouched = spot && glm::dot(offset, offset) < TOUCH_RADIUS * TOUCH_RADIUS;
        }
        co_await engine::wait::nextFrame();
    }
}

}  // namespace game
