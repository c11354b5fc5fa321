/*
 * Builds the composed preference keys and reads integers under a rule of default, lowest and
 * highest value chosen by key. GetInt looks the rule up on each read, and the tutorial and switch
 * queries go through it, while SetSwitch writes straight to the store.
 */
#include "game/progress/prefs_container.h"

#include <limits>

#include "engine/platform/prefs/prefs_store.h"

namespace game {

namespace {
constexpr std::int32_t LARGEST = std::numeric_limits<std::int32_t>::max();
}  // namespace

engine::IntRule PrefsContainer::IntRuleFor(std::string_view key) {
    // A switch is on when absent or 1 and off for any other number.
    if (key == IS_USE_VIBRO || key == IS_USE_AUDIO) return {1, std::numeric_limits<std::int32_t>::min(), LARGEST};
    // Unit keys carry type and grade after the name, tutorial keys their id before it, hence one
    // prefix and one suffix test: "2IS_TUTORIAL_PASSED" gets default 0 and range 0 to 1.
    if (key.starts_with(IS_UNIT_SHOWED_AS_NEW) || key.ends_with(IS_TUTORIAL_PASSED)) return {0, 0, 1};
    if (key == MONEY_AMOUNT || key == UNITS_BOUGHT_AMOUNT || key == CELLS_BOUGHT_AMOUNT ||
        key == LEVELS_PASSED_AMOUNT || key == LEVEL_REWARD_TO_PAY)
        return {0, 0, LARGEST};
    // The level index is checked against the build by the level loading.
    return {};
}

std::int32_t PrefsContainer::GetInt(std::string_view key) { return engine::prefs().getInt(key, IntRuleFor(key)); }

std::string PrefsContainer::UnitShowedAsNewKey(UnitType type, int grade) {
    return IS_UNIT_SHOWED_AS_NEW + UnitTypeName(type) + std::to_string(grade);
}

std::string PrefsContainer::TutorialPassedKey(int tutorialId) {
    return std::to_string(tutorialId) + IS_TUTORIAL_PASSED;
}

bool PrefsContainer::IsTutorialPassed(int tutorialId) { return GetInt(TutorialPassedKey(tutorialId)) == 1; }

bool PrefsContainer::IsSwitchOn(const std::string& key) { return GetInt(key) == 1; }

void PrefsContainer::SetSwitch(const std::string& key, bool on) { engine::prefs().setInt(key, on ? 1 : 0); }

}  // namespace game
