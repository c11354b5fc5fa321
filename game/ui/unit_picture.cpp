#include "game/ui/unit_picture.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_renderer.h"
#include "game/types/units_container.h"
#include "game/ui/unit_icon_baker.h"

namespace game {

namespace {

engine::Color TypeColor(UnitType type) {
    switch (type) {
        case UnitType::Soldier: return {0.36f, 0.62f, 0.30f, 1.f};
        case UnitType::Sniper: return {0.30f, 0.50f, 0.78f, 1.f};
        case UnitType::Artillery: return {0.80f, 0.46f, 0.22f, 1.f};
        case UnitType::Tank: return {0.55f, 0.55f, 0.36f, 1.f};
        case UnitType::Helicopter: return {0.58f, 0.36f, 0.72f, 1.f};
    }
    // Reached for a value outside the listed types; white leaves the picture untinted.
    return {1.f, 1.f, 1.f, 1.f};
}

engine::UiRenderer* Interface() {
    // The existence test must come first, because current() is called only once an engine is known
    // to be there.
    return engine::Engine::exists() ? engine::Engine::current().module<engine::UiRenderer>() : nullptr;
}

bool AtlasHas(const std::string& sprite) {
    const engine::UiRenderer* renderer = Interface();
    return renderer && renderer->sprites().find(sprite);
}

// The squad's drawn picture, made now if the 3D renderer (and so a GL
// context) is there; empty when it cannot be had.
std::string SquadPicture(const UnitsContainer& catalogue, UnitType type, int grade) {
    const std::string name = UnitIconName(type, grade);
    if (AtlasHas(name)) return name;
    engine::UiRenderer* target = Interface();
    // A non-null target already means an engine exists, so current() can be called here without a
    // second test.
    if (!target || !engine::Engine::current().module<engine::Renderer>()) return {};
    return UnitIconBaker(*target).Bake(catalogue, type, grade) ? name : std::string();
}

}  // namespace

UnitPicture ResolveUnitPicture(const UnitsContainer& catalogue, UnitPictureUse use, UnitType type, int grade) {
    const std::string named = use == UnitPictureUse::Big ? catalogue.GetBigIconSprite(type, grade)
                                                         : catalogue.GetCroppedIconSprite(type, grade);
    if (!named.empty()) return {named, {1.f, 1.f, 1.f, 1.f}};
    if (std::string squad = SquadPicture(catalogue, type, grade); !squad.empty()) return {squad, {1.f, 1.f, 1.f, 1.f}};
    std::string own = "unit_" + UnitTypeName(type);
    // Turns "unit_Tank" into "unit_tank". The unsigned char parameter matters because tolower is
    // undefined for negative char values.
    std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return std::tolower(c); });
    // Tiers 0..3 (grades 0-2, 3-5, 6-8, 9+) move the colour towards gold.
    const float tier = static_cast<float>(std::clamp(grade / 3, 0, 3)) / 3.f;
    const engine::Color base = TypeColor(type), gold{1.f, 0.84f, 0.30f, 1.f};
    // At most 70% of the way to gold, so the type's colour still shows. Soldier red goes from 0.36
    // at tier 0 to 0.36 + 0.64 * 0.7 = 0.808 at the top tier.
    const engine::Color tint{base.r + (gold.r - base.r) * tier * 0.7f, base.g + (gold.g - base.g) * tier * 0.7f,
                             base.b + (gold.b - base.b) * tier * 0.7f, 1.f};
    return {AtlasHas(own) ? own : std::string("star"), tint};
}

}  // namespace game
