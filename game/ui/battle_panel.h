#pragma once
// The screen of the battle phase: the level number, the money, the rocket
// strike's view (shown or hidden by the level set-up and the tutorials), a
// pause button, and a caption that can sweep up across the screen when a boss
// fight begins.
#include <glm/vec2.hpp>

#include "engine/core/curve.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/abilities/ability_ui_data.h"
#include "game/ui/ui_panel.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class MoneyTextMetaPanel;

class BattlePanel : public UIPanel {
    ENGINE_REFLECTED(BattlePanel)
public:
    static constexpr float ABILITY_VIEW_GROW_SECONDS = 0.7f;

    static void describe(engine::Fields<BattlePanel>& f);

    void Enable() override;
    void SetMoneyText(int amount);
    AbilityUIData* GetAbilityView() const { return _abilityView.get(); }
    void ActivateAbilityPanel();
    void DeactivateAbilityPanel();
    // The boss caption crosses from just below the screen to just above it.
    void ShowBossFightText();

protected:
    void LocalInit() override;

private:
    engine::Routine BossFightTextEvent();
    engine::RectTransform* AbilityViewRect() const;

    engine::Handle<AbilityUIData> _abilityView;
    engine::Handle<engine::Button> _pauseButton;
    float _bossFightTextAnimationSpeed = 1.f;
    engine::AnimationCurve _bossFightTextMovementCurve = engine::AnimationCurve::linear(0.f, 0.f, 1.f, 1.f);
    engine::Handle<engine::RectTransform> _bossFightText;
    engine::Handle<MoneyTextMetaPanel> _moneyPanel;
    engine::Handle<engine::Text> _levelName;
    glm::vec2 _defaultAbilityViewScale{1.f};
};

}  // namespace game
