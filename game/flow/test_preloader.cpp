/*
 * Hands itself to a new LevelsLoadingSystem and asks for the last level; the system sits in a
 * member, so it outlives start().
 */
#include "game/flow/test_preloader.h"

#include "game/progress/levels_loading_system.h"

namespace game {

ENGINE_REGISTER(TestPreloader)

TestPreloader::TestPreloader() = default;
TestPreloader::~TestPreloader() = default;

void TestPreloader::describe(engine::Fields<TestPreloader>& f) { f.base<engine::Component>(); }

void TestPreloader::start() {
    _levelsLoadingSystem = std::make_unique<LevelsLoadingSystem>(*this);
    _levelsLoadingSystem->LoadLastLevel();
}

}  // namespace game
