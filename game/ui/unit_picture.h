#pragma once
// Which picture shows a unit type and grade on the interface. The catalogue
// names the pictures; where it names none, a stand-in from the generated
// atlas is used: the type's own picture ("unit_tank") when the atlas has
// one, else the star, tinted in the type's colour and lighter for every
// tier of three grades, so types and tiers still tell apart.
#include <string>

#include "engine/core/color.h"
#include "game/merge/unit_type.h"

namespace game {

struct UnitPicture {
    std::string Sprite;
    engine::Color Tint{1.f, 1.f, 1.f, 1.f};
};

UnitPicture ResolveUnitPicture(const std::string& catalogueSprite, UnitType type, int grade);

}  // namespace game
