/*
 * Plays a boss introduction as a routine timed in real seconds, because its caller has paused game
 * time. PlayingShowBoss switches cameras, hides the health bar and puts the boss's animator on
 * real time; BackToGame reverses all of that and then runs the caller's callback. The objects
 * involved are reached through handles that are tested at each use, so a missing boss or cover
 * only drops its own part of the show.
 */
#include "game/enemies/boss/cutscene_manager.h"

#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "game/battle/world_health_bar.h"
#include "game/camera/camera_movement.h"
#include "game/camera/cutscene_camera.h"
#include "game/camera/fade_screen.h"
#include "game/enemies/boss/boss_unit.h"

namespace game {
namespace {
constexpr float FIRST_CLEAR_SECONDS = 1.f;
constexpr auto ROAR = engine::Animator::paramId(CutsceneManager::ROAR_TRIGGER);
}  // namespace

void CutsceneManager::describe(engine::Fields<CutsceneManager>& f) {
    f.add("_mainCamera", &CutsceneManager::_mainCamera,
          "the game camera rig, switched off while the introduction plays")
        .add("_camera", &CutsceneManager::_camera, "the introduction camera, inactive until it plays")
        .add("_fadeScreen", &CutsceneManager::_fadeScreen, "the full-screen cover")
        .add("_boss", &CutsceneManager::_boss, "the boss being introduced")
        .add("_bossRoarType", &CutsceneManager::_bossRoarType, "the sound of the boss's roar")
        .add("_delayBeforeSpeak", &CutsceneManager::_delayBeforeSpeak, "real seconds before the roar sound")
        .add("_delayBeforeAnimate", &CutsceneManager::_delayBeforeAnimate, "real seconds before the roar animation")
        .add("_isAnimationFirst", &CutsceneManager::_isAnimationFirst,
             "true: the roar animation comes first, then the sound");
}

void CutsceneManager::awake() {
    // Keeps the second camera from being enabled next to the game camera before the introduction.
    if (CutsceneCamera* camera = _camera.get()) camera->setEnabled(false);
}

void CutsceneManager::PlayShowBoss(std::function<void()> completed) {
    const CutsceneCamera* camera = _camera.get();
    if (!camera || !camera->HasMoveToBossAnimation()) {
        std::fprintf(stderr, "warning: %s: the boss introduction has no camera glide (%s); it is skipped\n",
                     object().path().c_str(), camera ? "its animator offers no \"MoveToBoss\"" : "no _camera");
        // The caller may have closed the cover already, so it has to be opened even when nothing
        // is played.
        if (FadeScreen* cover = _fadeScreen.get()) cover->FadeOut(CLEAR_SECONDS);
        if (completed) completed();
        return;
    }
    startRoutine(PlayingShowBoss(std::move(completed)));
}

engine::Routine CutsceneManager::PlayingShowBoss(std::function<void()> completed) {
    // The clearing is not awaited; it overlaps the glide and the delays before the roar.
    if (FadeScreen* cover = _fadeScreen.get()) cover->FadeOut(FIRST_CLEAR_SECONDS);
    // The game camera goes off before the other comes on, and BackToGame swaps them back in the
    // same off-then-on order, so the two are not enabled together.
    SetGameCameraEnabled(false);
    if (CutsceneCamera* camera = _camera.get()) {
        camera->object().setActive(true);
        camera->setEnabled(true);
        camera->MoveToBoss();
    }
    SetHealthBarShown(false);
    // The roar plays while the game is paused.
    if (BossUnit* boss = _boss.get())
        if (engine::Animator* animator = boss->BossAnimator()) {
            // The previous setting is remembered because the animator may have been on real time
            // already.
            _bossAnimatorWasRealTime = animator->realTime();
            animator->setRealTime(true);
        }
    // The second delay counts from the end of the first, not from the start. With the defaults 0.8
    // and 0.2 the sound comes at 0.8 s and the animation at 1 s; with the animation first they
    // come at 0.2 s and 1 s.
    if (_isAnimationFirst) {
        co_await engine::wait::realSeconds(_delayBeforeAnimate);
        AnimateRoar();
        co_await engine::wait::realSeconds(_delayBeforeSpeak);
        Roar();
    } else {
        co_await engine::wait::realSeconds(_delayBeforeSpeak);
        Roar();
        co_await engine::wait::realSeconds(_delayBeforeAnimate);
        AnimateRoar();
    }
    co_await engine::wait::realSeconds(ROAR_SECONDS);
    // The cover is fetched again because the handle may have emptied during the waits. Without one
    // the cameras are swapped at once.
    FadeScreen* cover = _fadeScreen.get();
    if (!cover) {
        BackToGame(completed);
        co_return;
    }
    cover->Switch(COVER_SECONDS, CLEAR_SECONDS,
                  [manager = engine::Handle<CutsceneManager>(this), completed = std::move(completed)] {
        // If this component is gone by then, the callback still runs, as the caller relies on it
        // to resume game time.
        if (manager) manager->BackToGame(completed);
        else if (completed) completed();
    });
}

void CutsceneManager::Roar() {
    if (BossUnit* boss = _boss.get()) boss->Roar(_bossRoarType);
}

void CutsceneManager::AnimateRoar() {
    if (BossUnit* boss = _boss.get())
        if (engine::Animator* animator = boss->BossAnimator()) animator->setTrigger(ROAR);
}

void CutsceneManager::BackToGame(const std::function<void()>& completed) {
    if (CutsceneCamera* camera = _camera.get()) {
        camera->object().setActive(false);
        camera->setEnabled(false);
    }
    SetGameCameraEnabled(true);
    SetHealthBarShown(true);
    if (BossUnit* boss = _boss.get())
        if (engine::Animator* animator = boss->BossAnimator()) animator->setRealTime(_bossAnimatorWasRealTime);
    // Comes last, so that cameras, bar and animator are restored before the caller lets the game
    // run on.
    if (completed) completed();
}

void CutsceneManager::SetGameCameraEnabled(bool value) {
    CameraMovement* rig = _mainCamera.get();
    if (!rig) return;
    if (engine::Camera* camera = rig->Camera()) camera->setEnabled(value);
    rig->setEnabled(value);
}

void CutsceneManager::SetHealthBarShown(bool value) {
    if (BossUnit* boss = _boss.get())
        if (WorldHealthBar* bar = boss->HealthBar()) bar->object().setActive(value);
}

ENGINE_REGISTER(CutsceneManager)

}  // namespace game
