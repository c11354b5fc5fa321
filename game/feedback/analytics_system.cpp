/*
 * Each public call describes one moment twice, as a named event with parameters and as a
 * colon-separated text. Report hands both forms to whichever services exist and flushes them at
 * once, so nothing waits in a buffer between calls. The services are set at construction and do
 * not change afterwards.
 */
#include "game/feedback/analytics_system.h"

#include <string>

#include "engine/platform/prefs/prefs_store.h"
#include "game/feedback/design_analytics_file.h"
#include "game/feedback/event_analytics_file.h"

namespace game {
namespace {

// A value outside the enum's table falls back to its number, so a state cast from 7 is reported as
// "7".
std::string StateName(LevelState state) {
    for (const auto& [value, name] : enumNames(LevelState{}))
        if (value == state) return name;
    return std::to_string(static_cast<int>(state));
}

std::string DesignEvent(const char* prefix, int levelID, LevelState state) {
    return std::string(prefix) + ":" + std::to_string(levelID) + ":" + StateName(state);
}

}  // namespace

AnalyticsSystem::AnalyticsSystem() {
    // Both pointers stay null here, which turns every later Report into a no-op.
    if (!engine::prefsOpen()) return;
    const std::filesystem::path dataDir = engine::prefs().file().parent_path();
    _events = std::make_unique<EventAnalyticsFile>(dataDir);
    _design = std::make_unique<DesignAnalyticsFile>(dataDir);
}

AnalyticsSystem::AnalyticsSystem(std::unique_ptr<IEventAnalytics> events, std::unique_ptr<IDesignAnalytics> design)
    : _events(std::move(events)), _design(std::move(design)) {}

void AnalyticsSystem::LevelEvent(int levelID, LevelState state) {
    Report("level", {{"levelID", levelID}, {"state", StateName(state)}}, DesignEvent("level", levelID, state));
}

void AnalyticsSystem::SendLevelStart(int levelID, LevelState state) {
    Report("level_start", {{"level_number", levelID}}, DesignEvent("level_start", levelID, state));
}

// The design text shares its "level" prefix with LevelEvent: level 3 with state complete gives
// "level:3:complete". The win or lose result reaches only the event service.
void AnalyticsSystem::SendLevelFinish(int levelID, bool isWin, LevelState state) {
    Report("level_finish", {{"level_number", levelID}, {"result", std::string(isWin ? "win" : "lose")}},
           DesignEvent("level", levelID, state));
}

void AnalyticsSystem::Report(const std::string& name, const AnalyticsParameters& parameters,
                             const std::string& designEvent) {
    if (_events) {
        _events->ReportEvent(name, parameters);
        _events->Flush();
    }
    if (_design) {
        _design->SendDesignEvent(designEvent);
        _design->Flush();
    }
}

}  // namespace game
