#pragma once
// What the win and lose screens share: shown 3 s after the battle ends, each
// pays its reward at once, fades its backdrop in, slides its body up, pops
// its decoration, lets the reward counter count, and only then shows its one
// button, which closes the curtain and loads the next level or the same one
// again. The two differ in their decoration, sound and load type.
#include <glm/vec2.hpp>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/types/audio_type.h"
#include "game/types/level_load_type.h"
#include "game/ui/ui_panel.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class EndgameMoneyFiller;
class MoneyTextMetaPanel;

class ResultPanel : public UIPanel {
public:
    void Enable() override;
    // The reward to pay when the panel is shown; set by the battle's end.
    void SetMoneyFillingAmount(int amount) { _moneyAmountToFill = amount; }
    int MoneyAmountToFill() const { return _moneyAmountToFill; }

protected:
    ResultPanel(AudioType showSound, LevelLoadType loadType) : _showSound(showSound), _loadType(loadType) {}

    // The shared authored fields, with each screen's own names for its
    // decoration and button.
    template <class TPanel>
    static void DescribeResultFields(engine::Fields<TPanel>& f, const char* decorationField, const char* buttonField);

    void LocalInit() override;
    // The button's action: acts once, then loads behind the closed curtain.
    void LeaveLevel();

    engine::Handle<engine::RectTransform> _panel;
    engine::Handle<engine::RectTransform> _decoration;
    engine::Handle<engine::Image> _background;
    engine::Handle<engine::Button> _button;
    engine::Handle<EndgameMoneyFiller> _moneyFiller;
    engine::Handle<MoneyTextMetaPanel> _moneyPanel;
    float _defaultBackgroundAlpha = 0.3f;
    int _moneyAmountToFill = 0;

private:
    engine::Routine FadeBackground();
    void OnSlideIn();
    void ShowButton();

    const AudioType _showSound;
    const LevelLoadType _loadType;
    glm::vec2 _defaultButtonScale{1.f};
    glm::vec2 _defaultDecorationScale{1.f};
};

class WinPanel final : public ResultPanel {
    ENGINE_REFLECTED(WinPanel)
public:
    static void describe(engine::Fields<WinPanel>& f);
    WinPanel() : ResultPanel(AudioType::UI_Win, LevelLoadType::NextLevel) {}
    void StartNextLevel() { LeaveLevel(); }
};

class LosePanel final : public ResultPanel {
    ENGINE_REFLECTED(LosePanel)
public:
    static void describe(engine::Fields<LosePanel>& f);
    LosePanel() : ResultPanel(AudioType::UI_Fail, LevelLoadType::ReloadLevel) {}
    void RestartLevel() { LeaveLevel(); }
};

}  // namespace game
