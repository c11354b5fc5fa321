#pragma once
#include <string>

#include "game/core/game_assert.h"

namespace game {

template <class TPayload>
const TPayload& PayloadAs(const std::any& payload, const char* panel) {
    const TPayload* typed = std::any_cast<TPayload>(&payload);
    GAME_CHECK(typed, std::string(panel) + " was enabled with a payload that is not a " + TypeName(typeid(TPayload)));
    return *typed;
}

}  // namespace game
