/*
 * Runs the battle screen. LocalInit records the ability view's authored scale, fills in the level
 * label, wires the pause button and hides the boss caption; Enable then refreshes the money and
 * replays the view's growth up to the recorded scale. The boss caption runs apart from that, as a
 * routine spread over frames. Child elements are reached through handles and skipped when absent.
 */
#include "game/ui/battle_panel.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflect_codecs.h"
#include "engine/platform/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/abilities/ability_ui_data.h"
#include "game/progress/money_system.h"
#include "game/progress/prefs_container.h"
#include "game/types/i_sound_effects.h"
#include "game/ui/money_text_meta_panel.h"
#include "game/ui/rect_tweens.h"
#include "game/ui/ui_root.h"

namespace game {

void BattlePanel::describe(engine::Fields<BattlePanel>& f) {
    f.base<UIPanel>();
    f.add("_abilityView", &BattlePanel::_abilityView, "the rocket strike's view")
        .add("_pauseButton", &BattlePanel::_pauseButton, "opens the pause screen")
        .add("_bossFightTextAnimationSpeed", &BattlePanel::_bossFightTextAnimationSpeed,
             "the boss caption crosses the screen in 1 / speed seconds")
        .add("_bossFightTextMovementCurve", &BattlePanel::_bossFightTextMovementCurve,
             "shape of the caption's crossing over 0..1")
        .add("_bossFightText", &BattlePanel::_bossFightText, "the boss caption, hidden except while it crosses")
        .add("_moneyPanel", &BattlePanel::_moneyPanel, "the money counter")
        .add("_levelName", &BattlePanel::_levelName, "the level number label");
}

void BattlePanel::LocalInit() {
    // Must be read before Enable starts its first tween, which sets the scale from 0 upwards; read
    // later, it could record a half-grown view as the full size.
    if (engine::RectTransform* view = AbilityViewRect()) _defaultAbilityViewScale = view->scale;
    if (AbilityUIData* view = _abilityView.get()) view->Init();
    if (engine::Text* label = _levelName.get()) {
        const int passed = PrefsContainer::GetInt(PrefsContainer::LEVELS_PASSED_AMOUNT);
        // With no level passed yet the label reads "LEVEL 1".
        label->text = "LEVEL " + std::to_string(passed + 1);
    }
    if (engine::Button* pause = _pauseButton.get()) {
        // The subscription captures a handle instead of the raw pointer, so a click that comes
        // after the panel has gone does nothing.
        engine::Handle<BattlePanel> self(this);
        pause->clicked.subscribe([self] {
            BattlePanel* panel = self.get();
            if (!panel) return;
            if (UIRoot* root = panel->Root()) root->EnablePanel(UIPanelType::Pause);
            if (panel->_sounds) panel->_sounds->PlaySound(AudioType::UI_DefaultButton, true);
        });
    }
    if (engine::RectTransform* caption = _bossFightText.get()) caption->object().setActive(false);
}

void BattlePanel::Enable() {
    UIPanel::Enable();
    // Without a money system the counter shows 0.
    SetMoneyText(_moneySystem ? _moneySystem->CurrentMoney() : 0);
    // The view grows even while hidden, so a later activation shows it whole.
    if (engine::RectTransform* view = AbilityViewRect())
        TweenRectScale(*view, glm::vec2(0.f), _defaultAbilityViewScale, ABILITY_VIEW_GROW_SECONDS)
            .ease(engine::Ease::BackOut);
}

void BattlePanel::SetMoneyText(int amount) {
    if (MoneyTextMetaPanel* money = _moneyPanel.get()) money->SetText(amount, false);
}

void BattlePanel::ActivateAbilityPanel() {
    if (AbilityUIData* view = _abilityView.get()) view->object().setActive(true);
}

void BattlePanel::DeactivateAbilityPanel() {
    if (AbilityUIData* view = _abilityView.get()) view->object().setActive(false);
}

void BattlePanel::ShowBossFightText() {
    if (_bossFightText) startRoutine(BossFightTextEvent());
}

// Moves the caption by its parent's height. With a height of 1000 it goes from -100 to 1100, and a
// curve value of 0.5 puts it at 500. Without a parent rect the height counts as 0 and the caption
// stays at y 0 until it is hidden again.
engine::Routine BattlePanel::BossFightTextEvent() {
    engine::RectTransform* caption = _bossFightText.get();
    if (!caption) co_return;
    // The routine outlives this frame and the caption may not, so after each wait the pointer is
    // fetched anew from this handle.
    engine::Handle<engine::RectTransform> held = caption;
    caption->object().setActive(true);
    // From a tenth of a screen below the bottom edge to a tenth above the top,
    // in the units of the panel the caption lives in.
    const engine::Object* parent = caption->object().parent();
    const auto* screen = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
    const float height = screen ? screen->rect().size.y : 0.f;
    const float start = -height / 10.f;
    const float end = height + height / 10.f;
    // Anchoring both ends to the bottom makes position.y count from the parent's bottom edge,
    // which start and end assume.
    caption->anchorMin.y = caption->anchorMax.y = 0.f;
    for (float t = 0.f; t <= 1.f;) {
        // Progress advances before it is used, so the last pass has t above 1. The speed has to be
        // positive for the loop to end: 0.5 makes the crossing last two seconds.
        t += engine::engineTime().deltaTime() * _bossFightTextAnimationSpeed;
        engine::RectTransform* moving = held.get();
        if (!moving) co_return;
        // The clamp keeps a curve that overshoots 0..1 from carrying the caption beyond start or
        // end.
        moving->position.y = start + (end - start) * std::clamp(_bossFightTextMovementCurve.evaluate(t), 0.f, 1.f);
        co_await engine::wait::nextFrame();
    }
    if (engine::RectTransform* done = held.get()) done->object().setActive(false);
}

// Gives null both when there is no view and when its object has no rect, so callers need a single
// check.
engine::RectTransform* BattlePanel::AbilityViewRect() const {
    AbilityUIData* view = _abilityView.get();
    return view ? view->object().getComponent<engine::RectTransform>() : nullptr;
}

ENGINE_REGISTER(BattlePanel)

}  // namespace game
