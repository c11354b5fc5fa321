#pragma once
// The event analytics service as a file of the data folder: each event one
// line {"name": ..., "parameters": {...}} in "analytics-events.jsonl",
// parameters in the order given.
#include <filesystem>

#include "game/feedback/i_event_analytics.h"
#include "game/feedback/json_lines_file.h"

namespace game {

class EventAnalyticsFile final : public IEventAnalytics {
public:
    static constexpr const char* FILE_NAME = "analytics-events.jsonl";

    explicit EventAnalyticsFile(const std::filesystem::path& dataDir) : _file(dataDir / FILE_NAME) {}

    void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void Flush() override { _file.Flush(); }

private:
    JsonLinesFile _file;
};

}  // namespace game
