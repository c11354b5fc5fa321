#pragma once
// A stand-in start-up component for scenes that test level loading alone:
// before its first frame it loads the stored current level at once, without
// building the game. Runs the loading's routines on itself.
#include <memory>

#include "engine/core/object.h"
#include "game/core/i_coroutine_system.h"

namespace game {

class LevelsLoadingSystem;

class TestPreloader : public engine::Component, public ICoroutineSystem {
    ENGINE_REFLECTED(TestPreloader)
public:
    TestPreloader();
    ~TestPreloader() override;
    static void describe(engine::Fields<TestPreloader>& f);

    engine::RoutineHandle StartCoroutine(engine::Routine routine) override;
    void StopCoroutine(const engine::RoutineHandle& handle) override;

protected:
    void start() override;

private:
    std::unique_ptr<LevelsLoadingSystem> _levelsLoadingSystem;
};

}  // namespace game
