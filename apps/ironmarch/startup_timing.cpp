#include "apps/ironmarch/startup_timing.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "game/flow/army_management_state.h"
#include "game/flow/game_preloader.h"
#include "game/flow/load_level_state.h"

namespace ironmarch {

namespace {

game::IExitableState* flowState(engine::Engine& engine) {
    auto* preloader = engine.scenes().findObjectOfType<game::GamePreloader>();
    game::GameSystem* system = preloader ? preloader->GetGameSystem() : nullptr;
    return system ? system->StateMachine().CurrentState() : nullptr;
}

}  // namespace

StartupTiming::StartupTiming() : start_(Clock::now()) {}

double StartupTiming::sinceStart() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
}

void StartupTiming::mark(std::string phase) { marks_.emplace_back(std::move(phase), sinceStart()); }

bool StartupTiming::frameShown(engine::Engine& engine) {
    const double frameStart = previousFrameEnd_ >= 0.0 ? previousFrameEnd_ : marks_.back().second;
    if (previousFrameEnd_ < 0.0) mark("first frame");
    previousFrameEnd_ = sinceStart();
    game::IExitableState* state = flowState(engine);
    const bool interactive = dynamic_cast<game::ArmyManagementState*>(state) != nullptr;
    // The flow is looked at between frames, so the load counts from the
    // start of the frame it is first seen in, or of the first frame when the
    // board is up by its end: the figure is never short.
    if (levelLoadStart_ < 0.0 && (interactive || dynamic_cast<game::LoadLevelState*>(state)))
        levelLoadStart_ = frameStart;
    if (!interactive) return false;
    mark("until interactive");
    std::string line = "start-up:";
    double previous = 0.0;
    for (const auto& [phase, at] : marks_) {
        char part[96];
        std::snprintf(part, sizeof part, " %s %.1f ms,", phase.c_str(), at - previous);
        line += part;
        previous = at;
    }
    char tail[160];
    std::snprintf(tail, sizeof tail, " level load behind the curtain %.1f ms; interactive %.1f ms after entry",
                  levelLoadStart_ >= 0.0 ? previous - levelLoadStart_ : 0.0, previous);
    std::fprintf(stderr, "%s%s\n", line.c_str(), tail);
    return true;
}

}  // namespace ironmarch
