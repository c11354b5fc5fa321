#pragma once
// The strip of the merge panel that shows where the current level stands in
// its group of five: passed nodes, the current node, nodes to come, their
// level numbers and the path filled up to the current node.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class MapProgressPanel : public engine::Component {
    ENGINE_REFLECTED(MapProgressPanel)
public:
    static constexpr int LEVELS_IN_GROUP = 5;
    static constexpr float FILL_PER_LEVEL = 0.25f;

    static void describe(engine::Fields<MapProgressPanel>& f);

    // Draws the map from the stored number of passed levels.
    void UpdateProgress();

private:
    const std::string& GetSpriteByLevel(int level, int id) const;

    std::vector<engine::Handle<engine::Image>> _imagesArray;
    std::vector<engine::Handle<engine::Text>> _levelTextArray;
    engine::Handle<engine::Image> _fillingSlider;
    std::string _emptyLevelSprite;
    std::string _currentLevelSprite;
    std::string _passedLevelSprite;
};

}  // namespace game
