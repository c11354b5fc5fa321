#pragma once
// The root of a level's interface: made from its template by the level
// loading, initialised once with the game's systems, and from then on
// showing exactly the panels of the type enabled last (none for None).
// It remembers the type before the last switch and the type before the
// pause screen, one step deep, so the pause and cheats screens can return
// to where the player came from. It knows no panel class beyond its
// authored list, except the merge and new-unit panels it serves the board
// through (IMergeUI) and the result panels it serves the battle through
// (IBattleUI).
#include <any>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "game/core/game_assert.h"
#include "game/types/i_battle_ui.h"
#include "game/types/i_merge_ui.h"
#include "game/types/ui_panel_type.h"
#include "game/ui/ui_panel.h"

namespace game {

class UIRoot : public IMergeUI, public IBattleUI {
    ENGINE_REFLECTED(UIRoot)
public:
    struct PanelData {
        UIPanelType Type = UIPanelType::None;
        engine::Handle<UIPanel> Panel;
        static void describe(engine::StructFields<PanelData>& f);
    };

    static void describe(engine::Fields<UIRoot>& f);

    // Initialises every panel in list order (each runs its LocalInit), then
    // shows the merge panel with its entrance animation.
    void Init(const UISystems& systems);

    // Enables the entries of `type` and disables every other entry, hidden
    // or not, in list order.
    void EnablePanel(UIPanelType type) override;
    // The same, the matching panels getting the payload.
    template <class TPayload>
    void EnablePanel(UIPanelType type, const TPayload& payload) {
        Switch(type, std::any(payload));
    }
    void EnablePreviousPanel() { EnablePanel(_previousPanelType); }
    template <class TPayload>
    void EnablePreviousPanel(const TPayload& payload) {
        EnablePanel(_previousPanelType, payload);
    }
    void EnableBeforePausePanel() { EnablePanel(_beforePausePanelType); }

    // The registered panel of class T; asking for a class without an entry
    // is a set-up mistake.
    template <class T>
    T& GetPanel() const {
        T* panel = FindPanel<T>();
        GAME_CHECK(panel, "UIRoot::GetPanel: the interface root has no " + TypeName(typeid(T)) +
                              " entry in _uiPanels (or Init has not run)");
        return *panel;
    }

    // The same, or null for a level whose interface goes without that panel.
    template <class T>
    T* FindPanel() const {
        auto it = _panelsMap.find(typeid(T));
        return it == _panelsMap.end() ? nullptr : dynamic_cast<T*>(it->second.Panel.get());
    }

    UIPanelType CurrentPanelType() const { return _currentPanelType; }
    UIPanelType PreviousPanelType() const { return _previousPanelType; }
    UIPanelType BeforePausePanelType() const { return _beforePausePanelType; }

    // IMergeUI: what the board asks of the interface.
    void UpdateMoneyTextValues(int currentMoney) override;
    void ShowNewUnitPanel(UnitType type, int grade) override;

    // IBattleUI: the rewards the result panels pay when shown.
    void SetWinMoneyFillingAmount(int amount) override;
    void SetLoseMoneyFillingAmount(int amount) override;
    int WinMoneyFillingAmount() const { return _winMoneyFillingAmount; }
    int LoseMoneyFillingAmount() const { return _loseMoneyFillingAmount; }

private:
    // `payload` empty: the plain Enable().
    void Switch(UIPanelType type, const std::any& payload);
    void ForwardMergePanelButtons();

    std::vector<PanelData> _uiPanels;
    std::unordered_map<std::type_index, PanelData> _panelsMap;
    UIPanelType _previousPanelType = UIPanelType::None;
    UIPanelType _currentPanelType = UIPanelType::None;
    UIPanelType _beforePausePanelType = UIPanelType::None;
    int _winMoneyFillingAmount = 0;
    int _loseMoneyFillingAmount = 0;
};

}  // namespace game
