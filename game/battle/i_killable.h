#pragma once
#include <glm/vec3.hpp>

namespace game {

// What a health model calls, once, when health runs out; direction is the
// killing hit's.
class IKillable {
public:
    virtual ~IKillable() = default;
    virtual void Kill(glm::vec3 direction) = 0;
};

}  // namespace game
