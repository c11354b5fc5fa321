#pragma once
// The design-event analytics service: one text per event whose parts are
// separated by colons ("level_start:3:complete").
#include <string>

namespace game {

class IDesignAnalytics {
public:
    virtual ~IDesignAnalytics() = default;
    virtual void SendDesignEvent(const std::string& text) = 0;
};

}  // namespace game
