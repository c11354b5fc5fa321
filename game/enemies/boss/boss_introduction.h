#pragma once
// What starts the boss introduction on a boss level: shortly after the battle
// begins every panel hides, the screen is covered, game time stops and the
// introduction plays; when it is done time runs again, the battle panel
// comes back and the boss caption sweeps across it. Plays at every start of
// its level.
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class CutsceneManager;
class FadeScreen;
class IBattleUI;
class TimeScaleSystem;

class BossIntroduction final : public engine::Component {
    ENGINE_REFLECTED(BossIntroduction)
public:
    // Game seconds from the battle start to the cover starting to close.
    static constexpr float DELAY_AFTER_BATTLE_START = 1.3f;
    static constexpr float COVER_SECONDS = 0.7f;

    static void describe(engine::Fields<BossIntroduction>& f);

    // Once per level load; the interface lives as long as the level. ui may
    // be null (a level without interface);
    // showBossCaption sweeps the boss caption across the battle panel.
    void Init(TimeScaleSystem* timeScaleSystem, IBattleUI* ui, std::function<void()> showBossCaption);
    // When the battle starts.
    void StartIntroduction();

private:
    engine::Routine IntroductionSequence();
    void OnCutsceneCompleted();

    engine::Handle<CutsceneManager> _cutsceneManager;
    engine::Handle<FadeScreen> _fadeScreen;

    TimeScaleSystem* _timeScaleSystem = nullptr;
    IBattleUI* _ui = nullptr;
    std::function<void()> _showBossCaption;
};

}  // namespace game
