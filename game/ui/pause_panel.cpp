/*
 * Stops game time while the pause screen shows and starts it again in Continue and Restart.
 * LocalInit records the backdrop's authored alpha and the body's authored position and wires the
 * buttons; Enable animates towards those recorded values, so they must be recorded first. The fade
 * and the slide then run side by side, and only the end of the slide unlocks the controls. A click
 * on a switch goes through its TogglePanel, whose handlers pass the new state to the vibration or
 * audio system. The systems, the sounds and the curtain are optional and tested before use.
 */
#include "game/ui/pause_panel.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflect_codecs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/time_scale_system.h"
#include "game/feedback/audio_system.h"
#include "game/feedback/vibration_system.h"
#include "game/types/i_sound_effects.h"
#include "game/ui/cheats_panel.h"
#include "game/ui/curtain.h"
#include "game/ui/extensions.h"
#include "game/ui/panel_clicks.h"
#include "game/ui/rect_tweens.h"
#include "game/ui/ui_root.h"

namespace game {
namespace {
constexpr float BACKGROUND_FADE_SPEED = 3.f;  // a third of a second of real time
constexpr float SLIDE_SECONDS = 0.6f;
}  // namespace

void PausePanel::describe(engine::Fields<PausePanel>& f) {
    f.base<UIPanel>();
    f.add("_panel", &PausePanel::_panel, "the panel body that slides in")
        .add("_background", &PausePanel::_background, "full-screen backdrop that fades in to its authored alpha")
        .add("_vibroToggleButtonImage", &PausePanel::_vibroToggleButtonImage, "picture of the vibration switch")
        .add("_vibroToggleButtonButton", &PausePanel::_vibroToggleButtonButton, "the vibration switch")
        .add("_onVibroToggle", &PausePanel::_onVibroToggle, "sprite of the vibration switch when on")
        .add("_offVibroToggle", &PausePanel::_offVibroToggle, "sprite of the vibration switch when off")
        .add("_audioToggleButtonImage", &PausePanel::_audioToggleButtonImage, "picture of the sound switch")
        .add("_audioToggleButtonButton", &PausePanel::_audioToggleButtonButton, "the sound switch")
        .add("_onAudioToggle", &PausePanel::_onAudioToggle, "sprite of the sound switch when on")
        .add("_offAudioToggle", &PausePanel::_offAudioToggle, "sprite of the sound switch when off")
        .add("_continueButton", &PausePanel::_continueButton, "resumes the game")
        .add("_restartButton", &PausePanel::_restartButton, "plays the level again from its start")
        .add("_cheatsButtonActivator", &PausePanel::_cheatsButtonActivator,
             "hidden button that opens the cheats screen when cheats are enabled");
}

void PausePanel::LocalInit() {
    // Read before the first fade, because FadeBackground overwrites the image's alpha and needs
    // this value as its end point. Without an image the default of 0.3 stays.
    if (engine::Image* background = _background.get())
        _defaultBackgroundAlpha = Extensions::GetTransparency(*background);
    engine::CanvasGroup* group = object().getComponent<engine::CanvasGroup>();
    // A group is added when the object has none, so that SetInteractable has something to lock.
    _canvasGroup = group ? group : object().addComponent<engine::CanvasGroup>();
    // Taken once here and not in Enable: showing the panel again in the middle of a slide would
    // otherwise take a half-way position for the authored one.
    if (engine::RectTransform* body = _panel.get()) _panelPosition = body->position;

    // A switch's handler with its end value, for as long as the panel exists.
    auto toggled = [self = engine::Handle<PausePanel>(this)](void (PausePanel::*handler)(bool), bool endValue) {
        // The closure holds a handle, not a bare pointer, so a call that comes after the panel is
        // gone does nothing.
        return [self, handler, endValue] {
            if (PausePanel* panel = self.get()) (panel->*handler)(endValue);
        };
    };
    // The action looks up _vibroTogglePanel when the click comes, so the toggle can be created
    // after the subscription.
    OnPanelClick(_vibroToggleButtonButton, *this, [](PausePanel& p) { p._vibroTogglePanel->Toggle(); });
    // Without a vibration system the switch is given false as its state.
    _vibroTogglePanel = std::make_unique<TogglePanel>(_vibroToggleButtonImage.get(), _onVibroToggle, _offVibroToggle,
                                                      toggled(&PausePanel::OnVibroButtonToggled, true),
                                                      toggled(&PausePanel::OnVibroButtonToggled, false),
                                                      _vibrationSystem ? _vibrationSystem->IsVibrationActive() : false);
    OnPanelClick(_audioToggleButtonButton, *this, [](PausePanel& p) { p._audioTogglePanel->Toggle(); });
    _audioTogglePanel = std::make_unique<TogglePanel>(_audioToggleButtonImage.get(), _onAudioToggle, _offAudioToggle,
                                                      toggled(&PausePanel::OnAudioButtonToggled, true),
                                                      toggled(&PausePanel::OnAudioButtonToggled, false),
                                                      _audioSystem ? _audioSystem->IsUseAudio() : false);
    OnPanelClick(_continueButton, *this, [](PausePanel& p) { p.Continue(); });
    OnPanelClick(_restartButton, *this, [](PausePanel& p) { p.Restart(); });
    OnPanelClick(_cheatsButtonActivator, *this, [](PausePanel& p) { p.CheatsButtonPressed(); });
}

void PausePanel::Enable() {
    UIPanel::Enable();
    // From here on game time stands still, so whatever the screen animates has to run on unscaled
    // time or it would never finish.
    if (_timeScaleSystem) _timeScaleSystem->Pause();
    // Locked before the slide starts. One of the two branches below unlocks it: the end of the
    // slide or, with no body to slide, the else branch at once.
    SetInteractable(false);
    startRoutine(FadeBackground());
    engine::RectTransform* body = _panel.get();
    if (body) {
        // One screen height lower: the body starts just out of sight.
        const engine::Object* parent = body->object().parent();
        const auto* screen = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
        const float screenHeight = screen ? screen->rect().size.y : 0.f;
        engine::Handle<PausePanel> self(this);
        // With a parent 1920 high and a body authored at (0, 100), the slide runs from (0, -1820)
        // up to (0, 100). Without a parent rect the height is 0 and the body stays in place, but
        // the controls still wait the 0.6 s for onComplete.
        TweenRectPosition(*body, _panelPosition - glm::vec2(0.f, screenHeight), _panelPosition, SLIDE_SECONDS)
            .ease(engine::Ease::BackOut)
            .realTime()
            .onComplete([self] {
                if (PausePanel* panel = self.get()) panel->SetInteractable(true);
            });
    } else {
        SetInteractable(true);
    }
    if (_audioSystem) _audioSystem->SetMusicVolumeHalf();
}

// Restores the music whichever way the panel is left. Time is not restarted here: Continue and
// Restart call Play themselves, while CheatsButtonPressed does not.
void PausePanel::Disable() {
    UIPanel::Disable();
    if (_audioSystem) _audioSystem->SetMusicVolumeDefault();
}

void PausePanel::Continue() {
    if (_timeScaleSystem) _timeScaleSystem->Play();
    if (UIRoot* root = Root()) root->EnablePreviousPanel();
    PlayClick();
}

void PausePanel::Restart() {
    // Time runs again first, so the curtain closes at its normal speed.
    if (_timeScaleSystem) _timeScaleSystem->Play();
    SetInteractable(false);  // one restart per press
    // The loader is copied into the closure, which therefore needs nothing from the panel when the
    // curtain calls it later. An empty loader makes it do nothing.
    auto load = [loadLevel = _loadLevel] {
        if (loadLevel) loadLevel(LevelLoadType::ReloadLevel);
    };
    if (Curtain* curtain = _curtain.get()) curtain->SetActiveCurtain(true, load);
    else load();
    PlayClick();
}

// Needs both a cheats panel under the root and its IsCheatsEnabled flag; otherwise the press has
// no effect and no click sounds.
void PausePanel::CheatsButtonPressed() {
    UIRoot* root = Root();
    if (!root) return;
    const CheatsPanel* cheats = root->FindPanel<CheatsPanel>();
    if (cheats && cheats->IsCheatsEnabled) root->EnablePanel(UIPanelType::Cheats);
}

void PausePanel::OnVibroButtonToggled(bool endValue) {
    if (_vibrationSystem) _vibrationSystem->SetActiveVibration(endValue);
    PlayClick();
}

void PausePanel::OnAudioButtonToggled(bool endValue) {
    if (_audioSystem) _audioSystem->SetAudioActive(endValue);
    // After the switch: the click is heard when sound comes on, not when it goes off.
    PlayClick();
}

void PausePanel::PlayClick() {
    if (_sounds) _sounds->PlaySound(AudioType::UI_DefaultButton, true);
}

void PausePanel::SetInteractable(bool value) {
    if (engine::CanvasGroup* group = _canvasGroup.get()) group->interactable = value;
}

engine::Routine PausePanel::FadeBackground() {
    // Real time: game time is stopped while the panel shows.
    for (float t = 0.f; t <= 1.f;) {
        // At 0.02 s a frame t grows by 0.06, so the 17th step gives 1.02. The clamp turns that
        // into 1, the backdrop lands on its authored alpha exactly, and the loop ends.
        t += BACKGROUND_FADE_SPEED * engine::engineTime().unscaledDeltaTime();
        // Looked up again on every frame, since the image may be destroyed while the routine
        // waits.
        if (engine::Image* background = _background.get())
            Extensions::SetTransparency(*background, std::clamp(t, 0.f, 1.f) * _defaultBackgroundAlpha);
        co_await engine::wait::nextFrame();
    }
}

ENGINE_REGISTER(PausePanel)

}  // namespace game
