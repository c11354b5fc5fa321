#pragma once
// Reports the moments of every level to the two analytics services: the
// event service (an event name with parameters) and the design-event service
// (one colon-separated text); both send at once. The level id is the active
// scene's build index.
#include <memory>

#include "game/core/i_system.h"
#include "game/feedback/i_design_analytics.h"
#include "game/feedback/i_event_analytics.h"
#include "game/feedback/level_state.h"

namespace game {

class AnalyticsSystem : public ISystem {
public:
    // Both services write into the data folder, the one the preference
    // store lives in; without an open store there is none.
    AnalyticsSystem();
    // Either service may be absent: the event service's report and send are
    // then skipped, the design event still goes out, and the other way round.
    AnalyticsSystem(std::unique_ptr<IEventAnalytics> events, std::unique_ptr<IDesignAnalytics> design);

    // The board phase begins: "level" {levelID, state}, "level:<id>:<state>".
    void LevelEvent(int levelID, LevelState state);
    // The battle begins: "level_start" {level_number}, "level_start:<id>:<state>".
    void SendLevelStart(int levelID, LevelState state);
    // The battle ends: "level_finish" {level_number, result}, "level:<id>:<state>".
    void SendLevelFinish(int levelID, bool isWin, LevelState state);

private:
    void Report(const std::string& name, const AnalyticsParameters& parameters, const std::string& designEvent);

    std::unique_ptr<IEventAnalytics> _events;
    std::unique_ptr<IDesignAnalytics> _design;
};

}  // namespace game
