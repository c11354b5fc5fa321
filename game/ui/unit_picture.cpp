#include "game/ui/unit_picture.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/ui/ui_renderer.h"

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
    return {1.f, 1.f, 1.f, 1.f};
}

bool AtlasHas(const std::string& sprite) {
    if (!engine::Engine::exists()) return false;
    const auto* renderer = engine::Engine::current().module<engine::UiRenderer>();
    return renderer && renderer->sprites().find(sprite);
}

}  // namespace

UnitPicture ResolveUnitPicture(const std::string& catalogueSprite, UnitType type, int grade) {
    if (!catalogueSprite.empty()) return {catalogueSprite, {1.f, 1.f, 1.f, 1.f}};
    std::string own = "unit_" + UnitTypeName(type);
    std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return std::tolower(c); });
    // Tiers 0..3 (grades 0-2, 3-5, 6-8, 9+) move the colour towards gold.
    const float tier = static_cast<float>(std::clamp(grade / 3, 0, 3)) / 3.f;
    const engine::Color base = TypeColor(type), gold{1.f, 0.84f, 0.30f, 1.f};
    const engine::Color tint{base.r + (gold.r - base.r) * tier * 0.7f, base.g + (gold.g - base.g) * tier * 0.7f,
                             base.b + (gold.b - base.b) * tier * 0.7f, 1.f};
    return {AtlasHas(own) ? own : std::string("star"), tint};
}

}  // namespace game
