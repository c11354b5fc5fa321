#pragma once
// A stand-in start-up component for scenes that test level loading alone:
// before its first frame it loads the stored current level at once, without
// building the game. Runs the loading's routines on itself.
#include <memory>

#include "engine/core/object.h"
#include "game/core/routine_runner.h"

namespace game {

class LevelsLoadingSystem;

class TestPreloader : public RoutineRunner {
    ENGINE_REFLECTED(TestPreloader)
public:
    TestPreloader();
    ~TestPreloader() override;
    static void describe(engine::Fields<TestPreloader>& f);


protected:
    void start() override;

private:
    std::unique_ptr<LevelsLoadingSystem> _levelsLoadingSystem;
};

}  // namespace game
