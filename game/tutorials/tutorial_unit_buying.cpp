/*
 * Load passes the interface root and the merger to LoadTutorial, which shows the finger and
 * subscribes to the merger's unit-added event; that event then ends the tutorial.
 */
#include "game/tutorials/tutorial_unit_buying.h"

#include "game/ui/tutorial_finger_movement_panel.h"
#include "game/ui/ui_root.h"

namespace game {

ENGINE_REGISTER(TutorialUnitBuying)

void TutorialUnitBuying::describe(engine::Fields<TutorialUnitBuying>& f) { f.base<TutorialBase>(); }

bool TutorialUnitBuying::Load(const Collaborators& collaborators) {
    if (!HasCollaborators(collaborators, false)) return false;
    LoadTutorial(*collaborators.uiRoot, *collaborators.merger);
    return true;
}

void TutorialUnitBuying::LoadTutorial(UIRoot& uiRoot, Merger& merger) {
    _uiRoot = &uiRoot;
    _finger = FindFinger(uiRoot);
    if (TutorialFingerMovementPanel* finger = _finger.get()) finger->SetActiveBuyFinger(true);
    SubscribeToField(merger, &Merger::OnUnitAdded, &TutorialUnitBuying::UnitBought);
}

void TutorialUnitBuying::UnitBought() {
    // Dropped first, so that a later squad does not end the tutorial a second time.
    UnsubscribeFromField();
    // Looked up again through the handle, since the panel may have gone since loading.
    if (TutorialFingerMovementPanel* finger = _finger.get()) finger->SetActiveBuyFinger(false);
    SetTutorialPassed();
}

}  // namespace game
