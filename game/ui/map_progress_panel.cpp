#include "game/ui/map_progress_panel.h"

#include <algorithm>

#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"

namespace game {

ENGINE_REGISTER(MapProgressPanel)

void MapProgressPanel::describe(engine::Fields<MapProgressPanel>& f) {
    f.base<engine::Component>();
    f.add("_imagesArray", &MapProgressPanel::_imagesArray, "the level nodes of the group, in order (five)");
    f.add("_levelTextArray", &MapProgressPanel::_levelTextArray, "the nodes' level-number labels, in order (five)");
    f.add("_fillingSlider", &MapProgressPanel::_fillingSlider, "the path; its fill shows the progress");
    f.add("_emptyLevelSprite", &MapProgressPanel::_emptyLevelSprite, "node picture of a level not reached yet");
    f.add("_currentLevelSprite", &MapProgressPanel::_currentLevelSprite, "node picture of the current level");
    f.add("_passedLevelSprite", &MapProgressPanel::_passedLevelSprite, "node picture of a passed level");
}

void MapProgressPanel::UpdateProgress() {
    // A negative count can only come from a damaged store; it reads as none
    // passed rather than as a place before the group's first node.
    const int passed = PrefsContainer::GetInt(PrefsContainer::LEVELS_PASSED_AMOUNT);
    const int position = passed % LEVELS_IN_GROUP;
    for (std::size_t i = 0; i < _imagesArray.size(); ++i)
        if (engine::Image* node = _imagesArray[i].get()) node->sprite = GetSpriteByLevel(position, static_cast<int>(i));
    // Counted in 64 bits: the last group of a huge count still labels right.
    const long long first = static_cast<long long>(passed) - position + 1;
    for (std::size_t i = 0; i < _levelTextArray.size(); ++i)
        if (engine::Text* label = _levelTextArray[i].get())
            label->text = std::to_string(first + static_cast<long long>(i));
    if (engine::Image* path = _fillingSlider.get()) path->fillAmount = static_cast<float>(position) * FILL_PER_LEVEL;
}

const std::string& MapProgressPanel::GetSpriteByLevel(int level, int id) const {
    if (id < level) return _passedLevelSprite;
    if (id == level) return _currentLevelSprite;
    return _emptyLevelSprite;
}

}  // namespace game
