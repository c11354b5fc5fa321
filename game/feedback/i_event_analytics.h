#pragma once
// The event analytics service: named events with an ordered dictionary of
// integer or text parameters, buffered until Flush sends them.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

using AnalyticsParameters = std::vector<std::pair<std::string, std::variant<int, std::string>>>;

class IEventAnalytics {
public:
    virtual ~IEventAnalytics() = default;
    virtual void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    // Sends every buffered event now.
    virtual void Flush() = 0;
};

}  // namespace game
