#pragma once
// The rocket stock as the battle panel shows it: a fill image for the charge,
// an icon lit while a rocket is ready, and the count, with short scale pings
// when they change.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class AbilityUIData : public engine::Component {
    ENGINE_REFLECTED(AbilityUIData)
public:
    static void describe(engine::Fields<AbilityUIData>& f);

    // Remembers the count text's authored scale; before the first count.
    void Init();
    void SetAbilitiesAmount(int amount);
    // The count last shown.
    int AbilitiesAmount() const { return _abilitiesAmount; }
    // A fraction: 0 is empty, 1 or more full.
    void SetRocketAbilityFillingSilderValue(float percentage);
    void PingRocketAbilityIconAnimation(bool isDelayAnimation);

private:
    void PingRocketAbilityTextAnimation();

    engine::Handle<engine::Text> _rocketAbilitiesAmount;
    engine::Handle<engine::Image> _rocketAbilityFillingSlider;
    engine::Handle<engine::Image> _rocketAbilityIcon;
    std::string _activeRocketAbilityIcon;
    std::string _notActiveRocketAbilityIcon;
    engine::TweenHandle _rocketAbilitiesAmountScaleTween;
    engine::TweenHandle _rocketAbilityIconScaleTween;
    glm::vec3 _rocketAbilityAmountTextDefaultScale{1.f};
    int _abilitiesAmount = 0;
};

}  // namespace game
