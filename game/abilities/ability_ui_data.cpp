/*
 * Pushes stock values into the panel's label and images and animates the changes by scale. Each
 * element is looked up through its handle at the moment of use, and a missing one is skipped. Both
 * pings kill the running tween, jump to an enlarged scale and shrink back. Init has to run before
 * the first count, because the label's ping rests on the scale stored there.
 */
#include "game/abilities/ability_ui_data.h"

#include <string>

#include "engine/core/reflect_codecs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {
namespace {
constexpr float PING_DURATION = 0.15f;
constexpr float ICON_PING_SCALE = 1.1f;
constexpr float ICON_PING_DELAY = 0.1f;
constexpr float TEXT_PING_SCALE = 1.4f;
}  // namespace

void AbilityUIData::describe(engine::Fields<AbilityUIData>& f) {
    f.add("_rocketAbilitiesAmount", &AbilityUIData::_rocketAbilitiesAmount, "the label showing the stock count")
        .add("_rocketAbilityFillingSlider", &AbilityUIData::_rocketAbilityFillingSlider,
             "the fill image showing the charge")
        .add("_rocketAbilityIcon", &AbilityUIData::_rocketAbilityIcon, "the rocket icon")
        .add("_activeRocketAbilityIcon", &AbilityUIData::_activeRocketAbilityIcon,
             "icon picture while a rocket is ready")
        .add("_notActiveRocketAbilityIcon", &AbilityUIData::_notActiveRocketAbilityIcon,
             "icon picture while the stock is empty");
}

// Without this the stored scale stays at 1, and a label authored at another size would settle at 1
// after its first ping.
void AbilityUIData::Init() {
    if (engine::Text* text = _rocketAbilitiesAmount.get())
        _rocketAbilityAmountTextDefaultScale = text->transform().localScale();
}

void AbilityUIData::SetAbilitiesAmount(int amount) {
    _abilitiesAmount = amount;
    if (engine::Image* icon = _rocketAbilityIcon.get())
        icon->sprite = amount == 0 ? _notActiveRocketAbilityIcon : _activeRocketAbilityIcon;
    // The first ready rocket lights the icon with a small bounce.
    if (amount == 1) PingRocketAbilityIconAnimation(true);
    if (engine::Text* text = _rocketAbilitiesAmount.get()) text->text = std::to_string(amount);
    PingRocketAbilityTextAnimation();
}

// Passed on unclamped: the timer's last step before a rocket completes can overshoot 1.
void AbilityUIData::SetRocketAbilityFillingSilderValue(float percentage) {
    if (engine::Image* slider = _rocketAbilityFillingSlider.get()) slider->fillAmount = percentage;
}

void AbilityUIData::PingRocketAbilityIconAnimation(bool isDelayAnimation) {
    engine::Image* icon = _rocketAbilityIcon.get();
    if (!icon) return;
    _rocketAbilityIconScaleTween.kill();
    // The jump is immediate even for a delayed ping; the delay holds back only the shrink, so the
    // icon stays at 1.1 for 0.1 s and then shrinks over 0.15 s.
    icon->transform().setLocalScale(glm::vec3(ICON_PING_SCALE));
    _rocketAbilityIconScaleTween = engine::tween::scale(icon->transform(), 1.f, PING_DURATION);
    if (isDelayAnimation) _rocketAbilityIconScaleTween.delay(ICON_PING_DELAY);
}

void AbilityUIData::PingRocketAbilityTextAnimation() {
    engine::Text* text = _rocketAbilitiesAmount.get();
    if (!text) return;
    _rocketAbilitiesAmountScaleTween.kill();
    text->transform().setLocalScale(_rocketAbilityAmountTextDefaultScale * TEXT_PING_SCALE);
    _rocketAbilitiesAmountScaleTween =
        engine::tween::scale(text->transform(), _rocketAbilityAmountTextDefaultScale, PING_DURATION);
}

ENGINE_REGISTER(AbilityUIData)

}  // namespace game
