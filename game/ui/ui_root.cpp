/*
 * Sets up the authored panels, then switches between them by type. The authored list decides the
 * order of set-up and switching, while a map keyed by each panel's concrete class serves lookups
 * such as FindPanel. Money updates and rewards go down to single panels through that map, and the
 * merge panel's button events come back up through the root's own events.
 */
#include "game/ui/ui_root.h"

#include <cstdio>

#include "game/types/new_unit_data.h"
#include "game/types/payload_data.h"
#include "game/ui/merge_panel.h"
#include "game/ui/result_panel.h"
#include "game/ui/saving_notice.h"

namespace game {

ENGINE_REGISTER(UIRoot)

void UIRoot::PanelData::describe(engine::StructFields<PanelData>& f) {
    f.add("Type", &PanelData::Type, "the screen this panel is");
    f.add("Panel", &PanelData::Panel, "the panel component");
}

void UIRoot::describe(engine::Fields<UIRoot>& f) {
    f.base<engine::Component>();  // IMergeUI authors no fields
    f.add("_uiPanels", &UIRoot::_uiPanels,
          "one entry per panel; panels are initialised and switched in this order, each panel class once");
}

void UIRoot::Init(const UISystems& systems) {
    GAME_CHECK(_panelsMap.empty(), "UIRoot::Init called twice; the root is initialised once per level");
    for (const PanelData& entry : _uiPanels) {
        UIPanel* panel = entry.Panel.get();
        if (!panel) {
            // A dangling or missing reference in the template: that screen is
            // left out rather than stopping the level.
            std::fprintf(stderr,
                         "warning: interface root \"%s\": a _uiPanels entry of type %d names no panel; skipped\n",
                         object().name().c_str(), static_cast<int>(entry.Type));
            continue;
        }
        // The panel is polymorphic, so this is its most derived class. FindPanel matches that
        // class exactly: asking for a base class does not find a panel registered as a subclass.
        const std::type_index panelClass = typeid(*panel);
        GAME_CHECK(!_panelsMap.contains(panelClass),
                   "UIRoot::Init: " + TypeName(panelClass) + " has a second entry in _uiPanels; each panel class once");
        panel->Init(*this, systems);
        // Entered only after its Init, so a panel's LocalInit can find the panels listed before
        // it, but not itself or later ones.
        _panelsMap.emplace(panelClass, entry);
    }
    // Needs the filled map to find the merge panel, and comes before the first switch so the
    // relays are in place once that panel is shown.
    ForwardMergePanelButtons();
    SavingNotice::AddTo(object());
    EnablePanel(UIPanelType::MergeState, PayloadData(true));
}

void UIRoot::EnablePanel(UIPanelType type) { Switch(type, std::any()); }

void UIRoot::Switch(UIPanelType type, const std::any& payload) {
    for (const PanelData& entry : _uiPanels) {
        UIPanel* panel = entry.Panel.get();
        if (!panel) continue;
        // Entries sharing the wanted type are all enabled, and None, when no entry carries it,
        // hides everything.
        if (entry.Type != type) panel->Disable();
        else if (payload.has_value()) panel->Enable(payload);
        else panel->Enable();
    }
    // The three types are updated after the panels have run, so a panel's Enable still reads the
    // outgoing type as current. Going from MergeState to Pause leaves before-pause and previous at
    // MergeState; a further switch to NewUnit makes previous Pause, while before-pause keeps
    // MergeState.
    if (type == UIPanelType::Pause) _beforePausePanelType = _currentPanelType;
    _previousPanelType = _currentPanelType;
    _currentPanelType = type;
}

void UIRoot::ForwardMergePanelButtons() {
    MergePanel* merge = FindPanel<MergePanel>();
    // Without a merge panel nothing is relayed, and the root's three button events are not raised
    // from here.
    if (!merge) return;
    // The board subscribes to the root; the root relays the merge panel's
    // buttons. Both live and die with the level's interface.
    engine::Handle<UIRoot> self(this);
    merge->OnBuyNewCellButtonPressed.subscribe([self] {
        if (UIRoot* root = self.get()) root->OnBuyNewCellButtonPressed.raise();
    });
    merge->OnBuyNewUnitButtonPressed.subscribe([self] {
        if (UIRoot* root = self.get()) root->OnBuyNewUnitButtonPressed.raise();
    });
    merge->OnStartBattleButtonPressed.subscribe([self] {
        if (UIRoot* root = self.get()) root->OnStartBattleButtonPressed.raise();
    });
}

void UIRoot::UpdateMoneyTextValues(int currentMoney) {
    if (MergePanel* merge = FindPanel<MergePanel>()) merge->UpdateMoneyTextValues(currentMoney);
}

void UIRoot::ShowNewUnitPanel(UnitType type, int grade) { EnablePanel(UIPanelType::NewUnit, NewUnitData(type, grade)); }

void UIRoot::SetWinMoneyFillingAmount(int amount) {
    // Stored on the root as well, so the amount can be read back even when the level has no win
    // panel.
    _winMoneyFillingAmount = amount;
    if (WinPanel* win = FindPanel<WinPanel>()) win->SetMoneyFillingAmount(amount);
}

void UIRoot::SetLoseMoneyFillingAmount(int amount) {
    _loseMoneyFillingAmount = amount;
    if (LosePanel* lose = FindPanel<LosePanel>()) lose->SetMoneyFillingAmount(amount);
}

}  // namespace game
