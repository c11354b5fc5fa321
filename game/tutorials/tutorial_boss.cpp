/*
 * Plays the boss introduction when the battle starts. Load refuses to start without the field or
 * the introduction; otherwise it subscribes StartTutorial to the battle start.
 */
#include "game/tutorials/tutorial_boss.h"

#include "game/enemies/boss/boss_introduction.h"

namespace game {

ENGINE_REGISTER(TutorialBoss)

void TutorialBoss::describe(engine::Fields<TutorialBoss>& f) {
    f.base<TutorialBase>();
    f.add("_bossIntroduction", &TutorialBoss::_bossIntroduction,
          "the level's boss introduction (its cutscene and cover), played at the battle start");
}

bool TutorialBoss::Load(const Collaborators& collaborators) {
    if (!HasCollaborators(collaborators, false)) return false;
    if (!_bossIntroduction) {
        WarnSkipped("_bossIntroduction");
        return false;
    }
    LoadTutorial(*collaborators.merger);
    return true;
}

void TutorialBoss::LoadTutorial(Merger& merger) {
    SubscribeToField(merger, &Merger::OnBattleStarted, &TutorialBoss::StartTutorial);
}

void TutorialBoss::StartTutorial() {
    // Loading and the battle start are separate moments, so the handle is tested again; if the
    // introduction has gone meanwhile, nothing happens.
    if (BossIntroduction* introduction = _bossIntroduction.get()) introduction->StartIntroduction();
}

}  // namespace game
