#pragma once
// Which picture shows a unit type and grade on the interface. The catalogue
// names the pictures; where it names none, the squad's own picture drawn
// from its template (UnitIconBaker, made on first use when the 3D renderer
// runs); where none can be drawn (a headless run), a stand-in from the
// generated atlas: the type's own picture ("unit_tank") when the atlas has
// one, else the star, tinted in the type's colour and lighter for every tier
// of three grades, so types and tiers still tell apart.
#include <string>

#include "engine/core/color.h"
#include "game/types/unit_type.h"

namespace game {

class UnitsContainer;

struct UnitPicture {
    std::string Sprite;
    engine::Color Tint{1.f, 1.f, 1.f, 1.f};
};

// Big: the new-unit panel's large picture; Cropped: its grade row.
enum class UnitPictureUse { Big, Cropped };

UnitPicture ResolveUnitPicture(const UnitsContainer& catalogue, UnitPictureUse use, UnitType type, int grade);

}  // namespace game
