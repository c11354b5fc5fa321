/*
 * Turns button clicks into the panel's events and money changes into redrawn labels and buttons.
 * LocalInit wires the clicks, the money subscriptions and the child panels, and records the
 * resting poses that ShowAnimation later slides back to. A money change then runs two handlers,
 * one for the counter and one that compares both prices with the new amount. Either form of Enable
 * refreshes the counter, but the payload decides whether the battle button is usable at once or
 * after the entrance. Handlers hold a handle to the panel, so they do nothing once it is gone.
 */
#include "game/ui/merge_panel.h"

#include <cstdio>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/merge/ui_cells_mediator_system.h"
#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/money_system.h"
#include "game/types/payload_data.h"
#include "game/ui/rect_tweens.h"
#include "game/ui/ui_root.h"

namespace game {

ENGINE_REGISTER(MergePanel)

namespace {

// Null covers both an empty handle and a button without a rectangle, so callers need a single
// check before they animate.
engine::RectTransform* RectOf(const engine::Handle<engine::Button>& button) {
    engine::Button* b = button.get();
    return b ? b->object().getComponent<engine::RectTransform>() : nullptr;
}

// Changes the press state and the picture together, so a greyed button is also one that refuses
// presses. A button without an image still gets its press state.
void SetButtonState(const engine::Handle<engine::Button>& button, bool usable, const std::string& sprite) {
    engine::Button* b = button.get();
    if (!b) return;
    b->interactable = usable;
    if (auto* picture = b->object().getComponent<engine::Image>()) picture->sprite = sprite;
}

void SetLabel(const engine::Handle<engine::Text>& label, int value) {
    if (engine::Text* text = label.get()) text->text = std::to_string(value);
}

void SubscribeClick(const engine::Handle<engine::Button>& button, std::function<void()> handler) {
    if (engine::Button* b = button.get()) b->clicked.subscribe(std::move(handler));
}

}  // namespace

void MergePanel::describe(engine::Fields<MergePanel>& f) {
    f.base<UIPanel>();
    f.add("_showAnimationSpeed", &MergePanel::_showAnimationSpeed,
          "divides every duration and delay of the entrance animation; above 0");
    f.add("_buyNewCellButton", &MergePanel::_buyNewCellButton, "buys the next cell");
    f.add("_startBattleButton", &MergePanel::_startBattleButton, "starts the battle");
    f.add("_buyNewUnitButton", &MergePanel::_buyNewUnitButton, "buys a squad");
    f.add("_pauseButton", &MergePanel::_pauseButton, "opens the pause screen");
    f.add("_moneyPanel", &MergePanel::_moneyPanel, "the money counter");
    f.add("_cellButtonPanelMoney", &MergePanel::_cellButtonPanelMoney, "the cell button's price part");
    f.add("_cellButtonPanelFull", &MergePanel::_cellButtonPanelFull,
          "the cell button's part shown instead when no cell is left to buy");
    f.add("_buyUnitText", &MergePanel::_buyUnitText, "the squad price");
    f.add("_buyCellText", &MergePanel::_buyCellText, "the cell price");
    f.add("_activatedBuyUnitSprite", &MergePanel::_activatedBuyUnitSprite, "squad button picture, usable");
    f.add("_deactivatedBuyUnitSprite", &MergePanel::_deactivatedBuyUnitSprite, "squad button picture, greyed");
    f.add("_activatedBuyCellSprite", &MergePanel::_activatedBuyCellSprite, "cell button picture, usable");
    f.add("_deactivatedBuyCellSprite", &MergePanel::_deactivatedBuyCellSprite, "cell button picture, greyed");
    f.add("_mapProgressPanel", &MergePanel::_mapProgressPanel, "the progress map of the level group");
    f.add("_fieldViewport", &MergePanel::_fieldViewport, "the part of the screen the camera frames the board in");
    f.add("_tutorialFingerMovementPanel", &MergePanel::_tutorialFingerMovementPanel,
          "the tutorials' pointing finger, outside every panel so it shows while they are hidden");
}

// Must run before the first entrance: the poses read here are the targets of every later slide,
// and ShowAnimation moves the same rectangles.
void MergePanel::LocalInit() {
    engine::Handle<MergePanel> self(this);
    // Builds a click handler from a pointer to one of the panel's events, so three buttons share
    // one piece of code. The handle is copied into the handler and looked up on each click.
    auto relay = [self](engine::Event<> MergePanel::*event) {
        return [self, event] {
            if (MergePanel* panel = self.get()) (panel->*event).raise();
        };
    };
    SubscribeClick(_buyNewCellButton, relay(&MergePanel::OnBuyNewCellButtonPressed));
    SubscribeClick(_startBattleButton, relay(&MergePanel::OnStartBattleButtonPressed));
    SubscribeClick(_buyNewUnitButton, relay(&MergePanel::OnBuyNewUnitButtonPressed));
    // Both subscriptions are kept because the money system is a separate object that would
    // otherwise go on holding them after the panel is destroyed; onDestroy hands them back.
    if (_moneySystem) {
        _moneySubscriptions.push_back(_moneySystem->OnMoneyValueChanged.subscribe([self](int amount) {
            if (MergePanel* panel = self.get()) panel->MoneyAmountChanged(amount);
        }));
        _moneySubscriptions.push_back(_moneySystem->OnMoneyValueChanged.subscribe([self](int amount) {
            if (MergePanel* panel = self.get()) panel->UpdateMoneyTextValues(amount);
        }));
    }
    if (MapProgressPanel* map = _mapProgressPanel.get()) map->UpdateProgress();
    if (FieldViewport* viewport = _fieldViewport.get()) viewport->Init(_cameraMovement);
    SubscribeClick(_pauseButton, [self] {
        if (MergePanel* panel = self.get()) panel->Pause();
    });
    if (TutorialFingerMovementPanel* finger = _tutorialFingerMovementPanel.get()) finger->Init(_cameraMovement);

    // An element that is missing leaves its default pose here, which does no harm because
    // ShowAnimation skips the same element.
    if (auto* rect = RectOf(_buyNewCellButton)) _cellButtonPosition = rect->position;
    if (auto* rect = RectOf(_buyNewUnitButton)) _unitButtonPosition = rect->position;
    if (auto* rect = RectOf(_startBattleButton)) _battleButtonPosition = rect->position;
    if (MapProgressPanel* map = _mapProgressPanel.get())
        if (auto* rect = map->object().getComponent<engine::RectTransform>()) _mapScale = rect->scale;
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    // The speed is a divisor in ShowAnimation, so it has to be positive by the time that runs.
    if (!(_showAnimationSpeed > 0.f)) {
        std::fprintf(stderr, "warning: merge panel \"%s\": _showAnimationSpeed %g is not above 0; using 1\n",
                     object().name().c_str(), static_cast<double>(_showAnimationSpeed));
        _showAnimationSpeed = 1.f;
    }
}

void MergePanel::onDestroy() {
    if (_moneySystem)
        for (const engine::Subscription& subscription : _moneySubscriptions)
            _moneySystem->OnMoneyValueChanged.unsubscribe(subscription);
    _moneySubscriptions.clear();
}

void MergePanel::Enable() {
    UIPanel::Enable();
    if (_moneySystem) SetMoneyText(_moneySystem->CurrentMoney());
    SetActivePanel(true);
}

// The payload must hold a PayloadData. A running entrance is stopped before a new one starts, so
// an older routine cannot make the battle button usable in the middle of the newer entrance.
void MergePanel::Enable(const std::any& payload) {
    UIPanel::Enable(payload);
    const PayloadData& data = PayloadAs<PayloadData>(payload, "MergePanel");
    if (_moneySystem) SetMoneyText(_moneySystem->CurrentMoney());
    if (data.IsShowAnimation) {
        stopRoutine(_showRoutine);
        _showRoutine = startRoutine(ShowAnimation());
    } else {
        SetActivePanel(true);
    }
}

// Having exactly the price is enough: with 50 money, a price of 50 leaves the button affordable
// and 51 greys it. Without the cost system the labels and buttons stay as they were.
void MergePanel::UpdateMoneyTextValues(int currentMoneyAmount) {
    if (!_costGradesCalculationSystem) return;
    const int unitPrice = _costGradesCalculationSystem->GetNextUnitCost();
    const int cellPrice = _costGradesCalculationSystem->GetNextCellCost();
    SetBuyUnitPanelMoneyAmount(unitPrice, currentMoneyAmount >= unitPrice);
    SetBuyCellPanelMoneyAmount(cellPrice, currentMoneyAmount >= cellPrice);
}

// The flag only says that the money suffices; a free cell is checked here as well, and a missing
// cell mediator counts as no free cell. The price is written even when the button is greyed, so
// the player still sees what the squad costs.
void MergePanel::SetBuyUnitPanelMoneyAmount(int value, bool isSetActivePanel) {
    const bool usable = isSetActivePanel && _uiCellsMediatorSystem && _uiCellsMediatorSystem->IsHaveEmptyCell();
    SetButtonState(_buyNewUnitButton, usable, usable ? _activatedBuyUnitSprite : _deactivatedBuyUnitSprite);
    SetLabel(_buyUnitText, value);
}

// Room is decided before money: with no cell left to buy, or no mediator to ask, the price part
// gives way to the full part and the flag is ignored.
void MergePanel::SetBuyCellPanelMoneyAmount(int value, bool isSetActivePanel) {
    const bool canBuy = _uiCellsMediatorSystem && _uiCellsMediatorSystem->IsCanBuyNewCell();
    if (engine::Object* money = _cellButtonPanelMoney.get()) money->setActive(canBuy);
    if (engine::Object* full = _cellButtonPanelFull.get()) full->setActive(!canBuy);
    if (!canBuy) {
        // The hidden label keeps the last price it showed.
        SetButtonState(_buyNewCellButton, false, _deactivatedBuyCellSprite);
        return;
    }
    SetButtonState(_buyNewCellButton, isSetActivePanel,
                   isSetActivePanel ? _activatedBuyCellSprite : _deactivatedBuyCellSprite);
    SetLabel(_buyCellText, value);
}

// The button refuses presses from the start of either pop and becomes usable again only when a
// pop-in completes. After a pop-out its object stays active at scale zero. The callback belongs to
// the pop-in; hiding ignores it, and so does a button that is missing or has no rectangle.
void MergePanel::SetActiveAttackButton(bool value, std::function<void()> callback) {
    engine::Button* button = _startBattleButton.get();
    auto* rect = RectOf(_startBattleButton);
    if (!button || !rect) return;
    button->interactable = false;
    button->object().setActive(true);
    // The later call wins: a pop-out still running would fight the pop-in.
    _attackButtonTween.kill();
    if (value) {
        engine::Handle<engine::Button> target = _startBattleButton;
        // Starts from the current scale rather than from zero, so a pop-in that interrupts a
        // pop-out at 0.3 grows from 0.3 to 0.55 without a jump.
        _attackButtonTween = TweenRectScale(*rect, rect->scale, glm::vec2(ATTACK_BUTTON_SCALE), ATTACK_BUTTON_DURATION)
                                 .ease(engine::Ease::BackOut)
                                 .onComplete([target, callback = std::move(callback)] {
                                     if (callback) callback();
                                     // The button is looked up after the callback has run, since
                                     // the callback may have destroyed it.
                                     if (engine::Button* b = target.get()) b->interactable = true;
                                 });
    } else {
        _attackButtonTween =
            TweenRectScale(*rect, rect->scale, glm::vec2(0.f), ATTACK_BUTTON_DURATION).ease(engine::Ease::BackIn);
    }
}

void MergePanel::Pause() {
    if (UIRoot* root = Root()) root->EnablePanel(UIPanelType::Pause);
}

void MergePanel::MoneyAmountChanged(int amount) { SetMoneyText(amount); }

// Asks for the bump every time, so the counter also bumps when the panel is enabled with an
// unchanged amount.
void MergePanel::SetMoneyText(int value) {
    if (MoneyTextMetaPanel* money = _moneyPanel.get()) money->SetText(value, true);
}

// Despite the name this touches only the battle button's press state; the panel and its other
// buttons are unaffected.
void MergePanel::SetActivePanel(bool value) {
    if (engine::Button* battle = _startBattleButton.get()) battle->interactable = value;
}

// Prefers the canvas's laid-out height, then its reference resolution, then 1920 when there is no
// canvas. A height of 1920 gives a drop of 0.3 x 1920 = 576 units.
float MergePanel::DropDistance() const {
    // The same share of the screen whatever its size: the canvas height in
    // canvas units, in which the buttons are placed.
    float height = 1920.f;
    if (const auto* canvas = object().getComponentInParent<engine::Canvas>()) {
        height = canvas->referenceResolution.y;
        if (const auto* rect = canvas->object().getComponent<engine::RectTransform>())
            if (rect->rect().size.y > 0.f) height = rect->rect().size.y;
    }
    return DROP_SCREEN_SHARE * height;
}

// Runs up to the wait as one step: the battle button is disabled, old tweens are killed and new
// ones started. The button becomes usable when the wait is over.
engine::Routine MergePanel::ShowAnimation() {
    const float speed = _showAnimationSpeed;
    const glm::vec2 drop(0.f, DropDistance());
    SetActivePanel(false);
    // Tweens left from an interrupted entrance would write to the same rectangles as the new ones,
    // so they are killed before the list is refilled.
    for (engine::TweenHandle& running : _showTweens) running.kill();
    _showTweens.clear();
    // Both ends come from the recorded pose and not from where the button is now. With a drop of
    // 576, a button resting at y = 200 starts at -376 and returns to 200, even if the last
    // entrance was cut short.
    auto slide = [&](const engine::Handle<engine::Button>& button, glm::vec2 authored, float duration, float delay) {
        if (auto* rect = RectOf(button))
            _showTweens.push_back(
                TweenRectPosition(*rect, authored - drop, authored, duration).ease(engine::Ease::BackOut).delay(delay));
    };
    slide(_buyNewCellButton, _cellButtonPosition, 0.5f / speed, 0.f);
    slide(_buyNewUnitButton, _unitButtonPosition, 0.5f / speed, 0.f);
    // At speed 2 this slide lasts 0.5 s after a delay of 0.125 s. The delay lets the two buy
    // buttons set off first, and the map follows last.
    slide(_startBattleButton, _battleButtonPosition, 1.f / speed, 0.25f / speed);
    if (MapProgressPanel* map = _mapProgressPanel.get())
        if (auto* rect = map->object().getComponent<engine::RectTransform>())
            _showTweens.push_back(TweenRectScale(*rect, glm::vec2(0.f), _mapScale, 1.f / speed)
                                      .ease(engine::Ease::BackOut)
                                      .delay(0.35f / speed));
    co_await engine::wait::seconds(1.f);
    SetActivePanel(true);
}

}  // namespace game
