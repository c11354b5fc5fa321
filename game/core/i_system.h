#pragma once

namespace game {

// Marks a game-wide service kept in SystemsContainer.
class ISystem {
public:
    virtual ~ISystem() = default;
};

}  // namespace game
