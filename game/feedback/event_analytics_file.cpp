/*
 * Turns each event into one JSON line and queues it in the buffered file.
 */
#include "game/feedback/event_analytics_file.h"

#include <nlohmann/json.hpp>

namespace game {

void EventAnalyticsFile::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
    // Starting from an explicit object makes an event without parameters write {} instead of null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // Visiting keeps each value's type, so integers are written as numbers and not as text.
    for (const auto& [key, value] : parameters) std::visit([&values, &key](const auto& v) { values[key] = v; }, value);
    nlohmann::ordered_json line;
    line["name"] = name;
    line["parameters"] = std::move(values);
    _file.Append(line.dump());
}

}  // namespace game
