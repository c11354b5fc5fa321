#pragma once
// The boss introduction, played in real time while the game is paused: the
// cover clears onto the second camera gliding toward the boss, the boss roars
// (an animation and a sound, in the authored order), and the cover closes
// and opens again onto the game camera. The boss's health bar is hidden the
// whole time. A level whose second camera has no glide to play skips the
// introduction: the cover clears and the battle goes on at once.
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/types/audio_type.h"

namespace game {

class BossUnit;
class CameraMovement;
class CutsceneCamera;
class FadeScreen;

class CutsceneManager final : public engine::Component {
    ENGINE_REFLECTED(CutsceneManager)
public:
    static constexpr const char* ROAR_TRIGGER = "Roar";
    static constexpr float ROAR_SECONDS = 2.f;
    static constexpr float COVER_SECONDS = 0.4f;
    static constexpr float CLEAR_SECONDS = 1.f;

    static void describe(engine::Fields<CutsceneManager>& f);

    // Plays the introduction once; `completed` (may be empty) runs when the
    // cover is closed on the way back to the game camera, before it opens.
    void PlayShowBoss(std::function<void()> completed);

protected:
    void awake() override;

private:
    engine::Routine PlayingShowBoss(std::function<void()> completed);
    void Roar();
    void AnimateRoar();
    // Back to the game camera, the boss's bar shown again, then `completed`.
    void BackToGame(const std::function<void()>& completed);
    void SetGameCameraEnabled(bool value);
    void SetHealthBarShown(bool value);

    engine::Handle<CameraMovement> _mainCamera;
    engine::Handle<CutsceneCamera> _camera;
    engine::Handle<FadeScreen> _fadeScreen;
    engine::Handle<BossUnit> _boss;
    AudioType _bossRoarType = AudioType::Roar_1;
    float _delayBeforeSpeak = 0.8f;
    float _delayBeforeAnimate = 0.2f;
    bool _isAnimationFirst = false;

    // The boss's animator's own clock, put back when the introduction ends.
    bool _bossAnimatorWasRealTime = false;
};

}  // namespace game
