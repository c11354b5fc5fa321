#pragma once
// A strip across the interface, below its top row, telling the player, in plain
// words, that progress cannot be saved right now. It appears when the store
// raises savingStopped (once per streak of failed writes) and goes when it
// raises savingResumed; play goes on beneath it, and it takes no touches.
// Made by the interface root as its last child, so it is drawn over every
// panel; a root made while saving fails shows it from the start.
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace engine {
class PrefsStore;
}

namespace game {

class SavingNotice : public engine::Component {
    ENGINE_REFLECTED(SavingNotice)
public:
    static void describe(engine::Fields<SavingNotice>&) {}

    // Makes the notice, hidden unless saving fails, as the last child of
    // `interfaceRoot`.
    static SavingNotice& AddTo(engine::Object& interfaceRoot);

    bool IsShown() const;
    // How many times it has appeared since it was made.
    int TimesShown() const { return _timesShown; }

protected:
    void onDestroy() override;

private:
    void Show(bool shown);

    engine::Handle<engine::Object> _strip;
    engine::PrefsStore* _store = nullptr;  // the store subscribed to
    engine::Subscription _stopped;
    engine::Subscription _resumed;
    int _timesShown = 0;
};

}  // namespace game
