#pragma once
// The second level's tutorial: a finger points at the unit button until the
// first squad is bought.
#include "engine/core/handle.h"
#include "game/tutorials/tutorial_base.h"

namespace game {

class TutorialUnitBuying final : public TutorialBase {
    ENGINE_REFLECTED(TutorialUnitBuying)
public:
    static void describe(engine::Fields<TutorialUnitBuying>& f);

    bool Load(const Collaborators& collaborators) override;
    void LoadTutorial(UIRoot& uiRoot, Merger& merger);

private:
    // The field adds a squad only for a purchase that went through.
    void UnitBought();

    engine::Handle<UIRoot> _uiRoot;
    engine::Handle<TutorialFingerMovementPanel> _finger;
};

}  // namespace game
