/*
 * Supplies what the tutorials share: the scene and passed checks, the search for the finger, the
 * warnings and the end of the field subscriptions. A derived Load checks its collaborators first,
 * then subscribes to the field. The passed state lives in the preference store under a key made
 * from the tutorial's number.
 */
#include "game/tutorials/tutorial_base.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"
#include "game/ui/merge_panel.h"
#include "game/ui/ui_root.h"

namespace game {

ENGINE_REGISTER(TutorialBase)

void TutorialBase::describe(engine::Fields<TutorialBase>& f) {
    f.base<engine::Component>();
    f.add("_sceneName", &TutorialBase::_sceneName, "the name of the level scene this tutorial belongs to");
    f.add("_tutorialID", &TutorialBase::_tutorialID,
          "the tutorial's number, which names its key in the preference store (2 -> 2IS_TUTORIAL_PASSED)");
}

bool TutorialBase::IsSceneConsistent() const {
    return engine::Engine::current().scenes().activeScene().name() == _sceneName;
}

bool TutorialBase::IsTutorialPassed() const { return PrefsContainer::IsTutorialPassed(_tutorialID); }

void TutorialBase::SetTutorialPassed() const {
    engine::prefs().setInt(PrefsContainer::TutorialPassedKey(_tutorialID), 1);
}

TutorialFingerMovementPanel* TutorialBase::FindFinger(const UIRoot& uiRoot) const {
    const MergePanel* panel = uiRoot.FindPanel<MergePanel>();
    // A missing panel and a panel without a finger end the same way, in a warning and null, so
    // callers must test the result.
    TutorialFingerMovementPanel* finger = panel ? panel->TutorialFinger() : nullptr;
    if (!finger)
        std::fprintf(stderr, "warning: %s: the interface has no tutorial finger; the tutorial runs without pointing\n",
                     object().path().c_str());
    return finger;
}

// If the field is already gone, the subscriptions are just dropped. Clearing the list makes a
// second call harmless, as when onDestroy follows an earlier call.
void TutorialBase::UnsubscribeFromField() {
    if (Merger* merger = _merger.get())
        for (const auto& [event, subscription] : _fieldSubscriptions) (merger->*event).unsubscribe(subscription);
    _fieldSubscriptions.clear();
}

bool TutorialBase::HasCollaborators(const Collaborators& collaborators, bool withBattle) const {
    // Stays null when nothing needed is missing. The chain stops at the first gap, so one warning
    // is given even if several parts are absent.
    const char* missing = nullptr;
    if (!collaborators.uiRoot) missing = "interface root";
    else if (!collaborators.merger) missing = "merge field";
    else if (withBattle && !collaborators.timeScaleSystem) missing = "time scale system";
    else if (withBattle && !collaborators.rocketAbility) missing = "rocket ability";
    if (missing) WarnSkipped(missing);
    return !missing;
}

void TutorialBase::WarnSkipped(const char* what) const {
    std::fprintf(stderr, "warning: %s: %s has no %s; the tutorial is skipped\n", object().path().c_str(),
                 typeInfo().name.c_str(), what);
}

}  // namespace game
