#include "game/progress/prefs_container.h"

#include "engine/platform/prefs/prefs_store.h"

namespace game {

std::string PrefsContainer::UnitShowedAsNewKey(UnitType type, int grade) {
    return IS_UNIT_SHOWED_AS_NEW + UnitTypeName(type) + std::to_string(grade);
}

std::string PrefsContainer::TutorialPassedKey(int tutorialId) { return std::to_string(tutorialId) + IS_TUTORIAL_PASSED; }

bool PrefsContainer::IsTutorialPassed(int tutorialId) {
    return engine::prefs().getInt(TutorialPassedKey(tutorialId)) == 1;
}

bool PrefsContainer::IsSwitchOn(const std::string& key) {
    return !engine::prefs().hasKey(key) || engine::prefs().getInt(key) == 1;
}

void PrefsContainer::SetSwitch(const std::string& key, bool on) { engine::prefs().setInt(key, on ? 1 : 0); }

}  // namespace game
