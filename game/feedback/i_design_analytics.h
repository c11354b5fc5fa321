#pragma once
// The design-event analytics service: one text per event whose parts are
// separated by colons ("level_start:3:complete"), buffered until Flush.
#include <string>

namespace game {

class IDesignAnalytics {
public:
    virtual ~IDesignAnalytics() = default;
    virtual void SendDesignEvent(const std::string& text) = 0;
    virtual void Flush() = 0;
};

}  // namespace game
