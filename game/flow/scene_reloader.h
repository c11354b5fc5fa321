#pragma once
// Sits in every level scene so a level opened on its own (ironmarch --level
// N) still gets the whole game: when the game was not started through the
// start-up scene, it stores its level as the current one and loads the
// start-up scene, which then builds the game and loads the level again. In
// a level the game loaded itself it does nothing. With "DONT_SET_THIS_LEVEL"
// at 1 it clears the flag and restarts without storing its level, once.
// It acts before the level's first frame, so the scene it replaces has
// finished loading, and only in a program with a preference store.
#include <memory>

#include "engine/core/object.h"
#include "game/core/routine_runner.h"

namespace game {

class LevelsLoadingSystem;

class SceneReloader : public RoutineRunner {
    ENGINE_REFLECTED(SceneReloader)
public:
    SceneReloader();
    ~SceneReloader() override;
    static void describe(engine::Fields<SceneReloader>& f);


protected:
    void start() override;

private:
    std::unique_ptr<LevelsLoadingSystem> _levelsLoadingSystem;
};

}  // namespace game
