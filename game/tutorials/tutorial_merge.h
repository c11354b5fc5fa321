#pragma once
// The first level's tutorial: a finger drags from one of the two first
// squads to the other until the player merges them. Until then the battle
// button is hidden; selling squads stays blocked for the whole level. The
// first merge records it as passed, at the moment the merge begins, and
// brings the battle button back with a finger pointing at it.
#include <vector>

#include "engine/core/handle.h"
#include "game/tutorials/tutorial_base.h"

namespace game {

class UnitController;

class TutorialMerge final : public TutorialBase {
    ENGINE_REFLECTED(TutorialMerge)
public:
    static void describe(engine::Fields<TutorialMerge>& f);

    bool Load(const Collaborators& collaborators) override;
    void LoadTutorial(UIRoot& uiRoot, Merger& merger);

private:
    // At load and after every drop onto a cell.
    void StartShowTutorial();
    // When a drag begins.
    void EndShowTutorial();
    // When the first merge begins.
    void UnitsMerged();

    std::vector<engine::Handle<UnitController>> _units;
    engine::Handle<UIRoot> _uiRoot;
    engine::Handle<TutorialFingerMovementPanel> _finger;
};

}  // namespace game
