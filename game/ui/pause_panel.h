#pragma once
// The pause screen, the game's only settings screen. Showing it stops game
// time, fades its backdrop in and slides its body up on real time, with its
// controls locked until the slide ends, and halves the music. It offers the
// vibration and sound switches (stored at once), continue (time back, the
// previous screen), restart (time back, the level again behind the curtain)
// and a hidden button to the cheats screen when cheats are enabled.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/ui/toggle_panel.h"
#include "game/ui/ui_panel.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class PausePanel final : public UIPanel {
    ENGINE_REFLECTED(PausePanel)
public:
    static void describe(engine::Fields<PausePanel>& f);

    void Enable() override;
    void Disable() override;

    const TogglePanel* VibroToggle() const { return _vibroTogglePanel.get(); }
    const TogglePanel* AudioToggle() const { return _audioTogglePanel.get(); }

protected:
    void LocalInit() override;

private:
    void Continue();
    void Restart();
    void CheatsButtonPressed();
    void OnVibroButtonToggled(bool endValue);
    void OnAudioButtonToggled(bool endValue);
    void PlayClick();
    void SetInteractable(bool value);
    engine::Routine FadeBackground();

    engine::Handle<engine::RectTransform> _panel;
    engine::Handle<engine::Image> _background;
    engine::Handle<engine::Image> _vibroToggleButtonImage;
    engine::Handle<engine::Button> _vibroToggleButtonButton;
    std::string _onVibroToggle = "vibration_on";
    std::string _offVibroToggle = "vibration_off";
    engine::Handle<engine::Image> _audioToggleButtonImage;
    engine::Handle<engine::Button> _audioToggleButtonButton;
    std::string _onAudioToggle = "sound_on";
    std::string _offAudioToggle = "sound_off";
    engine::Handle<engine::Button> _continueButton;
    engine::Handle<engine::Button> _restartButton;
    engine::Handle<engine::Button> _cheatsButtonActivator;

    std::unique_ptr<TogglePanel> _vibroTogglePanel;
    std::unique_ptr<TogglePanel> _audioTogglePanel;
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    float _defaultBackgroundAlpha = 0.3f;
    glm::vec2 _panelPosition{0.f};  // the body's authored place, where every slide ends
};

}  // namespace game
