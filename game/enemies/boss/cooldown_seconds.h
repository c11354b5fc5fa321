#pragma once
// A special attack's cooldown as authored: seconds of game time, more than
// zero. Content that gives zero or less is refused where it is read (the
// content check names the file and the field; a loaded level keeps the
// default), since an attack without a cooldown would be used at every attack
// turn of its boss.
#include "engine/core/reflect_codecs.h"

namespace game {

struct CooldownSeconds {
    float Seconds = 10.f;
};

}  // namespace game

namespace engine {

template <>
class Codec<game::CooldownSeconds> : public BasicCodec<game::CooldownSeconds> {
public:
    std::string typeName() const override { return "seconds (more than 0)"; }
    void read(const Json& j, void* v, ReadContext&, const std::string& p) const override {
        const float seconds = detail::floatOf(j, p);
        if (!(seconds > 0.f)) {
            char shown[32];
            std::snprintf(shown, sizeof shown, "%g", static_cast<double>(seconds));
            throw ContentError(p, std::string("a special attack's cooldown must be more than 0 seconds, got ") + shown +
                                      "; such an attack would be used at every attack turn");
        }
        static_cast<game::CooldownSeconds*>(v)->Seconds = seconds;
    }
    Json write(const void* v, const WriteContext&) const override {
        return static_cast<const game::CooldownSeconds*>(v)->Seconds;
    }
};

}  // namespace engine
