#pragma once
// The design-event analytics service as a file of the data folder: each
// event one line {"event": "level:3:complete"} in "analytics-design.jsonl".
#include <filesystem>

#include "game/feedback/i_design_analytics.h"
#include "game/feedback/json_lines_file.h"

namespace game {

class DesignAnalyticsFile final : public IDesignAnalytics {
public:
    static constexpr const char* FILE_NAME = "analytics-design.jsonl";

    explicit DesignAnalyticsFile(const std::filesystem::path& dataDir) : _file(dataDir / FILE_NAME) {}

    void SendDesignEvent(const std::string& text) override;
    void Flush() override { _file.Flush(); }

private:
    JsonLinesFile _file;
};

}  // namespace game
