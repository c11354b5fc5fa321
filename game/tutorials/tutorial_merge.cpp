/*
 * Leads the player through a first merge, driven by three events of the field. The end of a drag
 * shows the finger, the start of a drag stops it, and a merge ends the tutorial and restores the
 * attack button.
 */
#include "game/tutorials/tutorial_merge.h"

#include "engine/core/engine.h"
#include "game/battle/unit_controller.h"
#include "game/merge/merger.h"
#include "game/ui/merge_panel.h"
#include "game/ui/tutorial_finger_movement_panel.h"
#include "game/ui/ui_root.h"

namespace game {

ENGINE_REGISTER(TutorialMerge)

void TutorialMerge::describe(engine::Fields<TutorialMerge>& f) { f.base<TutorialBase>(); }

bool TutorialMerge::Load(const Collaborators& collaborators) {
    if (!HasCollaborators(collaborators, false)) return false;
    LoadTutorial(*collaborators.uiRoot, *collaborators.merger);
    return true;
}

void TutorialMerge::LoadTutorial(UIRoot& uiRoot, Merger& merger) {
    _uiRoot = &uiRoot;
    _finger = FindFinger(uiRoot);
    SubscribeToField(merger, &Merger::OnUnitsMerged, &TutorialMerge::UnitsMerged);
    SubscribeToField(merger, &Merger::OnUnitsStoppedDragged, &TutorialMerge::StartShowTutorial);
    SubscribeToField(merger, &Merger::OnUnitsStartDragged, &TutorialMerge::EndShowTutorial);
    if (MergePanel* panel = uiRoot.FindPanel<MergePanel>()) panel->SetActiveAttackButton(false, nullptr);
    merger.BlockDestroying();
    // The first two player units in the order the search returns them become the finger's start
    // and target. The list must be filled before StartShowTutorial, which shows nothing with fewer
    // than two.
    _units.clear();
    for (UnitController* unit : engine::Engine::current().scenes().findObjectsOfType<UnitController>())
        if (unit->GetTeamIndex() == TeamIndex::Player) _units.emplace_back(unit);
    StartShowTutorial();
}

void TutorialMerge::StartShowTutorial() {
    TutorialFingerMovementPanel* finger = _finger.get();
    // A unit may be destroyed after loading, so both handles are tested at each show.
    if (!finger || _units.size() < 2 || !_units[0] || !_units[1]) return;
    finger->StartShow(engine::Handle<engine::Object>(&_units[0]->object()),
                      engine::Handle<engine::Object>(&_units[1]->object()));
}

void TutorialMerge::EndShowTutorial() {
    if (TutorialFingerMovementPanel* finger = _finger.get()) finger->Stop();
}

void TutorialMerge::UnitsMerged() {
    // Recorded before the panel is looked up, so a missing panel cannot leave the tutorial
    // unpassed. Unsubscribing then keeps a later drop from bringing the dragging finger back.
    SetTutorialPassed();
    UnsubscribeFromField();
    MergePanel* panel = _uiRoot ? _uiRoot->FindPanel<MergePanel>() : nullptr;
    if (!panel) return;
    // The callback captures a copy of the finger's handle rather than this tutorial, and tests it
    // when it runs.
    panel->SetActiveAttackButton(true, [finger = _finger] {
        if (TutorialFingerMovementPanel* f = finger.get()) f->SetActiveAttackFinger(true);
    });
}

}  // namespace game
