#pragma once
// Base of the small tutorials of the first levels. Each is a component of
// the level scene it belongs to, loaded by the level set-up when its scene
// is the active one and it has not been passed; it then waits for the merge
// field's events and records itself as passed in the preference store, so
// it never runs again.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/merge/merger.h"

namespace game {

class AbilityBase;
class TimeScaleSystem;
class TutorialFingerMovementPanel;
class UIRoot;

class TutorialBase : public engine::Component {
    ENGINE_REFLECTED(TutorialBase)
public:
    // What the level set-up hands a tutorial; each takes the part it needs.
    // The systems and the ability outlive the level scene.
    struct Collaborators {
        UIRoot* uiRoot = nullptr;
        TimeScaleSystem* timeScaleSystem = nullptr;
        AbilityBase* rocketAbility = nullptr;
        Merger* merger = nullptr;
    };

    static void describe(engine::Fields<TutorialBase>& f);

    // The active scene is the one this tutorial was placed for.
    bool IsSceneConsistent() const;
    bool IsTutorialPassed() const;

    // Starts the tutorial with the collaborators its class takes; false, with
    // a warning, when one it cannot go without is missing.
    virtual bool Load(const Collaborators& collaborators) = 0;

protected:
    void SetTutorialPassed() const;
    // The merge panel's finger, or null with a warning naming this tutorial.
    TutorialFingerMovementPanel* FindFinger(const UIRoot& uiRoot) const;
    // True when the interface root and the merge field are there, and with
    // `withBattle` the time scale and the rocket ability too; otherwise warns
    // naming the first one missing: the tutorial is skipped.
    bool HasCollaborators(const Collaborators& collaborators, bool withBattle) const;
    // Warns that this tutorial lacks `what` and is skipped.
    void WarnSkipped(const char* what) const;

    // Calls `handler` of this tutorial on each of the field's `event`, for as
    // long as both live or until UnsubscribeFromField.
    template <class T>
    void SubscribeToField(Merger& merger, engine::Event<> Merger::*event, void (T::*handler)()) {
        _merger = &merger;
        engine::Handle<T> self(static_cast<T*>(this));
        _fieldSubscriptions.emplace_back(event, (merger.*event).subscribe([self, handler] {
            if (T* tutorial = self.get()) (tutorial->*handler)();
        }));
    }
    void UnsubscribeFromField();
    void onDestroy() override { UnsubscribeFromField(); }

    engine::Handle<Merger> _merger;

private:
    std::vector<std::pair<engine::Event<> Merger::*, engine::Subscription>> _fieldSubscriptions;
    std::string _sceneName;
    int _tutorialID = 0;
};

}  // namespace game
