#pragma once
// The names of everything the game keeps in the preference store, and the
// keys made from them. Each key's text is its own name.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/prefs/prefs_store.h"
#include "game/types/unit_type.h"

namespace game {

struct PrefsContainer {
    static inline const std::string MONEY_AMOUNT = "MONEY_AMOUNT";
    static inline const std::string UNITS_BOUGHT_AMOUNT = "UNITS_BOUGHT_AMOUNT";
    static inline const std::string CELLS_BOUGHT_AMOUNT = "CELLS_BOUGHT_AMOUNT";
    static inline const std::string LEVELS_PASSED_AMOUNT = "LEVELS_PASSED_AMOUNT";
    static inline const std::string LAST_LEVEL = "LAST_LEVEL";
    // The reward of a level that has ended, until the result panel pays it.
    static inline const std::string LEVEL_REWARD_TO_PAY = "LEVEL_REWARD_TO_PAY";
    static inline const std::string IS_UNIT_SHOWED_AS_NEW = "IS_UNIT_SHOWED_AS_NEW";
    static inline const std::string BOUGHT_UNITS_REGIT = "BOUGHT_UNITS_REGIT";
    static inline const std::string CELLS_CONFIGURATION_DATA = "CELLS_CONFIGURATION_DATA";
    static inline const std::string IS_USE_VIBRO = "IS_USE_VIBRO";
    static inline const std::string IS_USE_AUDIO = "IS_USE_AUDIO";
    static inline const std::string IS_TUTORIAL_PASSED = "IS_TUTORIAL_PASSED";
    static inline const std::string RELOAD_SCENE_NAME = "RELOAD_SCENE_NAME";
    static inline const std::string IS_FROM_PRELOADER = "IS_FROM_PRELOADER";
    static inline const std::string DONT_SET_THIS_LEVEL = "DONT_SET_THIS_LEVEL";

    // "IS_UNIT_SHOWED_AS_NEW" + type name + grade: "IS_UNIT_SHOWED_AS_NEWSniper3".
    static std::string UnitShowedAsNewKey(UnitType type, int grade);
    // Tutorial id + "IS_TUTORIAL_PASSED": "0IS_TUTORIAL_PASSED".
    static std::string TutorialPassedKey(int tutorialId);
    // Passed only when the key holds exactly 1.
    static bool IsTutorialPassed(int tutorialId);

    // What each integer key may hold: money and counters are never negative,
    // flags are 0 or 1, switches default to on. A stored value
    // outside its key's range is reported, kept under "<key>.corrupt" and
    // read as the default, so a damaged counter never makes purchases free.
    static engine::IntRule IntRuleFor(std::string_view key);
    // The stored integer under its key's rule.
    static std::int32_t GetInt(std::string_view key);

    // The sound and vibration switches: on when absent or 1, off otherwise;
    // written as 1 or 0.
    static bool IsSwitchOn(const std::string& key);
    static void SetSwitch(const std::string& key, bool on);
};

}  // namespace game
