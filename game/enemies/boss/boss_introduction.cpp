/*
 * Runs the lead-in to a boss cutscene as one routine and undoes it from a callback. Init must come
 * before StartIntroduction, because the routine uses the pointers and the caption callback stored
 * there. The routine ends once the cutscene has been asked to play; OnCutsceneCompleted does the
 * rest.
 */
#include "game/enemies/boss/boss_introduction.h"

#include <cstdio>

#include "game/camera/fade_screen.h"
#include "game/core/time_scale_system.h"
#include "game/enemies/boss/cutscene_manager.h"
#include "game/types/i_battle_ui.h"

namespace game {

void BossIntroduction::describe(engine::Fields<BossIntroduction>& f) {
    f.add("_cutsceneManager", &BossIntroduction::_cutsceneManager, "the introduction to play")
        .add("_fadeScreen", &BossIntroduction::_fadeScreen, "the cover that closes before it");
}

void BossIntroduction::Init(TimeScaleSystem* timeScaleSystem, IBattleUI* ui, std::function<void()> showBossCaption) {
    _timeScaleSystem = timeScaleSystem;
    _ui = ui;
    _showBossCaption = std::move(showBossCaption);
}

void BossIntroduction::StartIntroduction() { startRoutine(IntroductionSequence()); }

engine::Routine BossIntroduction::IntroductionSequence() {
    co_await engine::wait::seconds(DELAY_AFTER_BATTLE_START);
    CutsceneManager* cutscene = _cutsceneManager.get();
    if (!cutscene) {
        std::fprintf(stderr,
                     "warning: %s: BossIntroduction has no _cutsceneManager; the boss fight starts unannounced\n",
                     object().path().c_str());
        // Nothing has been hidden or paused yet, so the caption is all that is left to do.
        if (_showBossCaption) _showBossCaption();
        co_return;
    }
    // The panels go as the cover starts to close, so the pause screen, which
    // the cover would hide, cannot be opened from now on.
    if (_ui) _ui->EnablePanel(UIPanelType::None);
    if (FadeScreen* cover = _fadeScreen.get()) cover->FadeIn(COVER_SECONDS);
    co_await engine::wait::seconds(COVER_SECONDS);
    // Pausing comes after both waits because they count game time, which puts it 1.3 + 0.7 = 2 s
    // after the start.
    if (_timeScaleSystem) _timeScaleSystem->Pause();
    // The callback can come seconds later, or before PlayShowBoss returns if the glide is missing,
    // so it holds a handle and tests it.
    cutscene->PlayShowBoss([introduction = engine::Handle<BossIntroduction>(this)] {
        if (introduction) introduction->OnCutsceneCompleted();
    });
}

void BossIntroduction::OnCutsceneCompleted() {
    if (_timeScaleSystem) _timeScaleSystem->Play();
    if (_ui) _ui->EnablePanel(UIPanelType::BattleState);
    if (_showBossCaption) _showBossCaption();
}

ENGINE_REGISTER(BossIntroduction)

}  // namespace game
