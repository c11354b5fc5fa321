/*
 * Wraps each design text in a one-key JSON object and queues it as a line.
 */
#include "game/feedback/design_analytics_file.h"

#include <nlohmann/json.hpp>

namespace game {

void DesignAnalyticsFile::SendDesignEvent(const std::string& text) {
    nlohmann::ordered_json line;
    line["event"] = text;
    _file.Append(line.dump());
}

}  // namespace game
