#pragma once
// Every kind of shot in the game. Configuration records store the numbers;
// the order also decides the pools' starting sizes.
#include <array>
#include <string>
#include <utility>

namespace game {

enum class ProjectileType {
    Bullet_0 = 0,
    StraightRocket_0 = 1,
    ParabolicRocket_0 = 2,
    Boss_4_Rocket = 3,
    Boss_9_Rocket = 4,
    Boss_14_Rocket = 5,
    Boss_19_Rocket = 6,
    IronMan_Rocket = 7,
    Plasma = 8,
    SnowBall = 9,
};

inline constexpr int PROJECTILE_TYPE_COUNT = 10;

constexpr auto enumNames(ProjectileType) {
    using P = ProjectileType;
    return std::array{
        std::pair{P::Bullet_0, "Bullet_0"},
        std::pair{P::StraightRocket_0, "StraightRocket_0"},
        std::pair{P::ParabolicRocket_0, "ParabolicRocket_0"},
        std::pair{P::Boss_4_Rocket, "Boss_4_Rocket"},
        std::pair{P::Boss_9_Rocket, "Boss_9_Rocket"},
        std::pair{P::Boss_14_Rocket, "Boss_14_Rocket"},
        std::pair{P::Boss_19_Rocket, "Boss_19_Rocket"},
        std::pair{P::IronMan_Rocket, "IronMan_Rocket"},
        std::pair{P::Plasma, "Plasma"},
        std::pair{P::SnowBall, "SnowBall"},
    };
}

// The value name, for messages ("ParabolicRocket_0").
inline std::string ProjectileTypeName(ProjectileType type) {
    for (const auto& [value, name] : enumNames(type))
        if (value == type) return name;
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
