/*
 * Counts a reward up on the end screen while coins fly to the money panel. Init and
 * SetDefaultValue come first, since StartFilling relies on the starting total; it then either
 * finishes at once for a small amount or runs FillingRoutine. That routine launches a separate
 * MoneyFlying routine per step, and a coin updates the panel's total when it lands. Counting and
 * flying overlap, so the end of the count is not the end of the flights.
 */
#include "game/ui/endgame_money_filler.h"

#include <algorithm>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/reflect_codecs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/vibration_system.h"
#include "game/types/i_sound_effects.h"
#include "game/ui/anchored_position.h"
#include "game/ui/money_text_meta_panel.h"
#include "game/ui/rect_tweens.h"

namespace game {
namespace {

// From 10 up, the first of the ten steps already has at least 1 to show.
constexpr int SMALLEST_COUNTED_AMOUNT = 10;
constexpr float STEP_SECONDS = 0.1f;
constexpr float LABEL_BUMP = 1.2f;
constexpr float STEP_VIBRATION = 20.f;

float Clamp01(float value) { return std::clamp(value, 0.f, 1.f); }

// Uses the centre of the rect, not its pivot, so differently anchored elements still give their
// visual middle.
glm::vec2 ScreenCentre(const engine::RectTransform& rect) {
    return glm::vec2(rect.localToScreen() * glm::vec3(rect.rect().center(), 1.f));
}

}  // namespace

void EndgameMoneyFiller::describe(engine::Fields<EndgameMoneyFiller>& f) {
    f.add("_moneyText", &EndgameMoneyFiller::_moneyText, "shows \"+\" and the amount counted so far")
        .add("_startMoneyFlyingPoint", &EndgameMoneyFiller::_startMoneyFlyingPoint, "where each coin starts")
        .add("_moneyFlyingDuration", &EndgameMoneyFiller::_moneyFlyingDuration, "seconds of one coin's flight")
        .add("_flyingScaleCurve", &EndgameMoneyFiller::_flyingScaleCurve, "coin scale over the flight's progress");
}

void EndgameMoneyFiller::Init(VibrationSystem* vibrationSystem, ISoundEffects* sounds) {
    _vibrationSystem = vibrationSystem;
    _sounds = sounds;
}

// The total has to exclude the reward, because the landing coins add the counted amount to it.
void EndgameMoneyFiller::SetDefaultValue(int currentTotalMoney) {
    _currentTotalMoney = currentTotalMoney;
    SetMoneyTextAmount(0);
}

// OnMoneyFilled has two timings: for amounts below the limit it is raised before this call
// returns, so listeners must subscribe beforehand; otherwise it comes about a second later.
void EndgameMoneyFiller::StartFilling(int amount, MoneyTextMetaPanel& moneyPanel) {
    if (_sounds) _sounds->PlaySound(AudioType::Other_Money, false);
    if (amount >= SMALLEST_COUNTED_AMOUNT) {
        // The pointer becomes a handle in the routine's parameter, as the panel may be destroyed
        // while the count is running.
        startRoutine(FillingRoutine(amount, &moneyPanel));
        return;
    }
    OnMoneyFilled.raise();
    if (_vibrationSystem) _vibrationSystem->VibrateControl(STEP_VIBRATION, STEP_VIBRATION);
}

void EndgameMoneyFiller::SetMoneyTextAmount(int amount) {
    if (engine::Text* text = _moneyText.get()) text->text = std::to_string(amount).insert(0, 1, '+');
}

engine::Routine EndgameMoneyFiller::FillingRoutine(int amount, engine::Handle<MoneyTextMetaPanel> moneyPanel) {
    SetMoneyTextAmount(amount);
    engine::RectTransform* label = _moneyText ? _moneyText->object().getComponent<engine::RectTransform>() : nullptr;
    // Read once before the first bump; read at each step, it could pick up a scale that is still
    // shrinking and the label would drift in size.
    const glm::vec2 restingScale = label ? label->scale : glm::vec2(1.f);
    // Single precision on purpose: t takes the values 0.1 .. 1.0, ten steps,
    // and the eleventh (about 1.1000001) ends the count.
    const float tick = STEP_SECONDS;
    for (float t = tick; t <= tick + 1.f; t += tick) {
        if (label) TweenRectScale(*label, restingScale * LABEL_BUMP, restingScale, tick);
        // The cast cuts off the fraction: for 255 the first step shows 25 and the fifth 127.
        // Rounding puts the tenth t slightly above 1, and the clamp makes that step show exactly
        // 255.
        const int shown = static_cast<int>(Clamp01(t) * static_cast<float>(amount));
        SetMoneyTextAmount(shown);
        // A coin carries the amount counted so far, not its own share. With a starting total of
        // 1000 and a reward of 255, the first landing sets 1025 and the last 1255.
        startRoutine(MoneyFlying(shown, moneyPanel));
        if (_vibrationSystem) _vibrationSystem->VibrateControl(STEP_VIBRATION, STEP_VIBRATION);
        co_await engine::wait::seconds(tick);
    }
    // The last coin left one tick earlier, so with flights longer than 0.1 s coins are still in
    // the air at this point.
    OnMoneyFilled.raise();
}

engine::Routine EndgameMoneyFiller::MoneyFlying(int amount, engine::Handle<MoneyTextMetaPanel> moneyPanel) {
    MoneyTextMetaPanel* panel = moneyPanel.get();
    engine::RectTransform* landing = panel ? panel->GetEndFlyingPoint() : nullptr;
    engine::Object* coinTemplate = panel ? panel->GetMoneyImagePrefab() : nullptr;
    engine::Object* landingParent = landing ? landing->object().parent() : nullptr;
    // Without a landing point, a coin template or a parent for the coin, this step has no flight
    // and leaves the panel's total as it is.
    if (!landing || !coinTemplate || !landingParent) co_return;
    engine::Object* made = engine::Engine::current().instantiate(*coinTemplate, landingParent);
    // The copy is switched on explicitly, so the template itself may be kept inactive.
    made->setActive(true);
    engine::Handle<engine::Object> coin = made;
    auto* coinRect = made->getComponent<engine::RectTransform>();
    if (!coinRect) {
        engine::Engine::current().destroy(made);
        co_return;
    }
    // The template's authored scale is the full size; the curve gives a share of it.
    const glm::vec2 fullScale = coinRect->scale;
    // AnchoredPositionFor assumes a child anchored at the parent's lower-left corner, and the
    // centred pivot puts the coin's middle on the path.
    coinRect->anchorMin = coinRect->anchorMax = {0.f, 0.f};
    coinRect->pivot = {0.5f, 0.5f};
    engine::Handle<engine::RectTransform> start = _startMoneyFlyingPoint;
    engine::Handle<engine::RectTransform> end = landing;
    engine::Handle<engine::RectTransform> parentRect = landingParent->getComponent<engine::RectTransform>();
    float t = 0.f;
    // Keeps the division below defined when the authored duration is zero or negative; such a coin
    // lands after a frame or so.
    const float duration = _moneyFlyingDuration > 0.f ? _moneyFlyingDuration : 1e-3f;
    while (t <= 1.f) {
        t += engine::engineTime().deltaTime() / duration;
        // Comes before the uses of coinRect, a raw pointer that is valid only as long as the coin
        // exists.
        if (!coin || !end || !parentRect) co_return;
        // Both ends are computed anew each frame, so the coin follows a layout that moves. Without
        // a start point the coin stays on the landing spot and only its scale changes.
        const glm::vec2 from = start ? ScreenCentre(*start) : ScreenCentre(*end);
        const glm::vec2 to = ScreenCentre(*end);
        // The clamp holds the coin at the landing point on the last pass, when t has gone past 1.
        coinRect->position = AnchoredPositionFor(*parentRect, glm::mix(from, to, Clamp01(t)));
        coinRect->scale = fullScale * Clamp01(_flyingScaleCurve.evaluate(t));
        co_await engine::wait::nextFrame();
    }
    if (_sounds) _sounds->PlaySound(AudioType::UI_DefaultButton, true);
    // Removes the coin before the total changes; the panel is looked up again because it may have
    // gone during the flight.
    if (engine::Object* landed = coin.get()) engine::Engine::current().destroy(landed);
    if (MoneyTextMetaPanel* total = moneyPanel.get()) total->SetText(amount + _currentTotalMoney, true);
}

ENGINE_REGISTER(EndgameMoneyFiller)

}  // namespace game
