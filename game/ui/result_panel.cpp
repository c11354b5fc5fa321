/*
 * Runs the win and lose screens as a chain of callbacks: Enable starts the slide, its end calls
 * OnSlideIn, that starts the reward counter, the counter's OnMoneyFilled calls ShowButton, and a
 * click calls LeaveLevel. Where the body or the counter is missing, the next step is called
 * directly, so the chain still reaches the button. The reward has to be set before Enable, which
 * pays it. Enable hides the decoration and the button by scaling them to zero, and the later steps
 * grow them back to their recorded scales.
 */
#include "game/ui/result_panel.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflect_codecs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/money_system.h"
#include "game/types/i_sound_effects.h"
#include "game/ui/curtain.h"
#include "game/ui/endgame_money_filler.h"
#include "game/ui/extensions.h"
#include "game/ui/money_text_meta_panel.h"
#include "game/ui/rect_tweens.h"

namespace game {
namespace {
constexpr float BACKGROUND_FADE_SPEED = 3.f;  // the backdrop fades in over a third of a second
constexpr float SLIDE_SECONDS = 0.6f;
constexpr float POP_SECONDS = 0.5f;
}  // namespace

// A member of ResultPanel, so it can form pointers to the protected fields by the base's name. It
// is instantiated only by the two describe functions below, which is why its definition can stay
// in this source file.
template <class TPanel>
void ResultPanel::DescribeResultFields(engine::Fields<TPanel>& f, const char* decorationField,
                                       const char* buttonField) {
    f.template base<UIPanel>();
    f.add("_panel", &ResultPanel::_panel, "the panel body that slides in")
        .add(decorationField, &ResultPanel::_decoration, "decoration that pops in after the slide")
        .add("_background", &ResultPanel::_background, "full-screen backdrop that fades in")
        .add(buttonField, &ResultPanel::_button, "the panel's only button, shown once the reward is counted")
        .add("_moneyFiller", &ResultPanel::_moneyFiller, "the reward counter")
        .add("_moneyPanel", &ResultPanel::_moneyPanel, "the total-money label");
}

void WinPanel::describe(engine::Fields<WinPanel>& f) { DescribeResultFields(f, "_pistols", "_nextLevelButton"); }

void LosePanel::describe(engine::Fields<LosePanel>& f) { DescribeResultFields(f, "_flags", "_restartButton"); }

void ResultPanel::LocalInit() {
    if (engine::Image* background = _background.get())
        _defaultBackgroundAlpha = Extensions::GetTransparency(*background);
    engine::Handle<ResultPanel> self(this);
    if (engine::Button* button = _button.get()) {
        button->clicked.subscribe([self] {
            ResultPanel* panel = self.get();
            if (!panel) return;
            if (panel->_sounds) panel->_sounds->PlaySound(AudioType::UI_DefaultButton, true);
            panel->LeaveLevel();
        });
        // Recorded while the authored scale is still in place. Enable sets the scale to zero, and
        // a value read after that would make ShowButton grow the button to nothing.
        if (auto* rect = button->object().getComponent<engine::RectTransform>()) _defaultButtonScale = rect->scale;
    }
    if (EndgameMoneyFiller* filler = _moneyFiller.get()) {
        filler->OnMoneyFilled.subscribe([self] {
            if (ResultPanel* panel = self.get()) panel->ShowButton();
        });
        filler->Init(_vibrationSystem, _sounds);
    }
}

void ResultPanel::Enable() {
    UIPanel::Enable();
    startRoutine(FadeBackground());
    // Read before the reward is paid, so the label and the counter start from the old total. With
    // 100 in hand and a reward of 50, both start at 100 and the 50 is left for the count to show.
    const int currentMoney = _moneySystem ? _moneySystem->CurrentMoney() : 0;
    if (MoneyTextMetaPanel* money = _moneyPanel.get()) money->SetText(currentMoney, false);
    if (EndgameMoneyFiller* filler = _moneyFiller.get()) filler->SetDefaultValue(currentMoney);
    // The reward is credited in full here; the count that follows only shows it.
    if (_moneySystem) _moneySystem->PayLevelReward(_moneyAmountToFill);

    if (engine::RectTransform* decoration = _decoration.get()) {
        // Saved before it is zeroed, since OnSlideIn grows the decoration back to this value.
        _defaultDecorationScale = decoration->scale;
        decoration->scale = glm::vec2(0.f);
    }
    if (engine::Button* button = _button.get())
        if (auto* rect = button->object().getComponent<engine::RectTransform>()) rect->scale = glm::vec2(0.f);
    if (_sounds) _sounds->PlaySound(_showSound, false);

    engine::RectTransform* body = _panel.get();
    if (!body) {
        OnSlideIn();
        return;
    }
    // One screen height lower: the body starts just out of sight.
    const engine::Object* parent = body->object().parent();
    const auto* screen = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
    const float screenHeight = screen ? screen->rect().size.y : 0.f;
    engine::Handle<ResultPanel> self(this);
    // The slide ends where the body stood when Enable ran. With a parent 1920 high and a body at
    // (0, 0), it starts at (0, -1920).
    TweenRectPosition(*body, body->position - glm::vec2(0.f, screenHeight), body->position, SLIDE_SECONDS)
        .ease(engine::Ease::BackOut)
        .onComplete([self] {
            if (ResultPanel* panel = self.get()) panel->OnSlideIn();
        });
}

void ResultPanel::OnSlideIn() {
    if (engine::RectTransform* decoration = _decoration.get())
        TweenRectScale(*decoration, decoration->scale, _defaultDecorationScale, POP_SECONDS)
            .ease(engine::Ease::BackOut);
    EndgameMoneyFiller* filler = _moneyFiller.get();
    MoneyTextMetaPanel* money = _moneyPanel.get();
    // Both are needed, because the counter takes the label by reference. On this path the button
    // waits for OnMoneyFilled.
    if (filler && money) filler->StartFilling(_moneyAmountToFill, *money);
    else ShowButton();  // nothing to count: the way on appears at once
}

void ResultPanel::ShowButton() {
    engine::Button* button = _button.get();
    auto* rect = button ? button->object().getComponent<engine::RectTransform>() : nullptr;
    // Starts from the current scale, so a call made while the button is partly grown carries on
    // from there without a jump.
    if (rect) TweenRectScale(*rect, rect->scale, _defaultButtonScale, POP_SECONDS).ease(engine::Ease::BackOut);
}

engine::Routine ResultPanel::FadeBackground() {
    for (float t = 0.f; t <= 1.f;) {
        // At 0.05 s a frame t grows by 0.15; the seventh step gives 1.05, which is clamped to 1 so
        // the fade ends on the authored alpha.
        t += BACKGROUND_FADE_SPEED * engine::engineTime().deltaTime();
        if (engine::Image* background = _background.get())
            Extensions::SetTransparency(*background, std::clamp(t, 0.f, 1.f) * _defaultBackgroundAlpha);
        co_await engine::wait::nextFrame();
    }
}

// The button's interactable flag doubles as the latch: the first call clears it, and later ones,
// from a click or from StartNextLevel and RestartLevel, return early. Without it a second press
// could start another load.
void ResultPanel::LeaveLevel() {
    engine::Button* button = _button.get();
    if (button && !button->interactable) return;
    if (button) button->interactable = false;
    // Loader and load type are copied, so the curtain can run this without reaching back into the
    // panel.
    auto load = [loadLevel = _loadLevel, loadType = _loadType] {
        if (loadLevel) loadLevel(loadType);
    };
    if (Curtain* curtain = _curtain.get()) curtain->SetActiveCurtain(true, load);
    else load();
}

ENGINE_REGISTER(WinPanel)
ENGINE_REGISTER(LosePanel)

}  // namespace game
