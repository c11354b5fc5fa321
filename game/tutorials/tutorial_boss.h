#pragma once
// The first boss level's tutorial: it teaches nothing to do, it introduces
// the boss. At the battle start it plays the level's boss introduction (the
// cover, game time stopped, the cutscene, then time and the battle panel
// back). It is never recorded as passed, so the introduction plays every
// time the level is played.
#include "engine/core/handle.h"
#include "game/tutorials/tutorial_base.h"

namespace game {

class BossIntroduction;

class TutorialBoss final : public TutorialBase {
    ENGINE_REFLECTED(TutorialBoss)
public:
    static void describe(engine::Fields<TutorialBoss>& f);

    bool Load(const Collaborators& collaborators) override;
    // The introduction itself stops and restarts time and hides and shows
    // the panels, so the field is all the tutorial needs.
    void LoadTutorial(Merger& merger);

    // The introduction it starts; the level set-up leaves it to the tutorial.
    BossIntroduction* Introduction() const { return _bossIntroduction.get(); }

private:
    void StartTutorial();

    engine::Handle<BossIntroduction> _bossIntroduction;
};

}  // namespace game
