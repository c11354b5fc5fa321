#pragma once
// The board-phase screen: money, the progress map, the two buy buttons with
// their prices, the battle button and the pause button, around the part of
// the screen left to the board. Its buttons act on
// nothing themselves; they raise events the merge field listens to. The buy
// buttons are greyed and refuse presses when the purchase cannot be paid or
// has no room; prices and states are redrawn on every money change, after
// every purchase and merge.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/field_viewport.h"
#include "game/ui/map_progress_panel.h"
#include "game/ui/money_text_meta_panel.h"
#include "game/ui/tutorial_finger_movement_panel.h"
#include "game/ui/ui_panel.h"

namespace game {

class MergePanel : public UIPanel {
    ENGINE_REFLECTED(MergePanel)
public:
    static constexpr float ATTACK_BUTTON_SCALE = 0.55f;
    static constexpr float ATTACK_BUTTON_DURATION = 0.1f;
    static constexpr float DROP_SCREEN_SHARE = 0.3f;

    engine::Event<> OnBuyNewCellButtonPressed;
    engine::Event<> OnBuyNewUnitButtonPressed;
    engine::Event<> OnStartBattleButtonPressed;

    static void describe(engine::Fields<MergePanel>& f);

    // Back from the pause screen: money with its bump, battle button usable.
    void Enable() override;
    // Takes a PayloadData: with IsShowAnimation the entrance animation runs,
    // otherwise the battle button is usable at once.
    void Enable(const std::any& payload) override;

    // Both prices and both buy buttons for this much money.
    void UpdateMoneyTextValues(int currentMoneyAmount);
    // Usable with the active picture only when affordable and a cell is free.
    void SetBuyUnitPanelMoneyAmount(int value, bool isSetActivePanel);
    // Shows the "full" part when no cell is left to buy.
    void SetBuyCellPanelMoneyAmount(int value, bool isSetActivePanel);
    // Pops the battle button in (to 0.55) or out (to nothing); `callback`
    // runs when the pop-in ends, before the button becomes usable.
    void SetActiveAttackButton(bool value, std::function<void()> callback);
    // The tutorials' pointing finger; null for an interface without one.
    TutorialFingerMovementPanel* TutorialFinger() const { return _tutorialFingerMovementPanel.get(); }

protected:
    void LocalInit() override;
    void onDestroy() override;

private:
    void Pause();
    void MoneyAmountChanged(int amount);
    void SetMoneyText(int value);
    void SetActivePanel(bool value);
    engine::Routine ShowAnimation();
    float DropDistance() const;

    float _showAnimationSpeed = 1.f;
    engine::Handle<engine::Button> _buyNewCellButton;
    engine::Handle<engine::Button> _startBattleButton;
    engine::Handle<engine::Button> _buyNewUnitButton;
    engine::Handle<engine::Button> _pauseButton;
    engine::Handle<MoneyTextMetaPanel> _moneyPanel;
    engine::Handle<engine::Object> _cellButtonPanelMoney;
    engine::Handle<engine::Object> _cellButtonPanelFull;
    engine::Handle<engine::Text> _buyUnitText;
    engine::Handle<engine::Text> _buyCellText;
    std::string _activatedBuyUnitSprite;
    std::string _deactivatedBuyUnitSprite;
    std::string _activatedBuyCellSprite;
    std::string _deactivatedBuyCellSprite;
    engine::Handle<MapProgressPanel> _mapProgressPanel;
    engine::Handle<FieldViewport> _fieldViewport;
    engine::Handle<TutorialFingerMovementPanel> _tutorialFingerMovementPanel;

    // Authored poses, remembered once so every entrance ends where the
    // designer put things, whatever an earlier one was interrupted at.
    glm::vec2 _cellButtonPosition{0.f}, _unitButtonPosition{0.f}, _battleButtonPosition{0.f}, _mapScale{1.f};
    std::vector<engine::TweenHandle> _showTweens;
    engine::RoutineHandle _showRoutine;
    engine::TweenHandle _attackButtonTween;
    std::vector<engine::Subscription> _moneySubscriptions;
};

}  // namespace game
