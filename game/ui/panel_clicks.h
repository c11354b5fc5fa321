#pragma once
// Binding a panel's buttons: the action runs on the panel for every click,
// for as long as the panel exists (the button may outlive it in teardown).
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace game {

template <class TPanel, class TAction>
void OnPanelClick(const engine::Handle<engine::Button>& button, TPanel& panel, TAction action) {
    engine::Button* target = button.get();
    if (!target) return;
    engine::Handle<TPanel> self(&panel);
    target->clicked.subscribe([self, action] {
        if (TPanel* p = self.get()) action(*p);
    });
}

}  // namespace game
