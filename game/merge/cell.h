#pragma once
// One slot of the merge field: holds at most one squad, may be locked until
// bought, and animates its tile when unlocked, revealed or hidden.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "game/merge/unit_container.h"

namespace engine {
class PictureRenderer;
}

namespace game {

class Cell : public engine::Component {
    ENGINE_REFLECTED(Cell)
public:
    static void describe(engine::Fields<Cell>& f);

    // The squad on the cell, or empty; the drag states move it between cells.
    engine::Handle<game::UnitContainer> UnitContainer;

    bool IsLocked() const { return _isLocked; }
    bool HasUnit() const { return UnitContainer.alive(); }

    // Captures the tile's authored scale and picture; a locked cell then
    // shows the locked picture.
    void Init();
    void AddUnit(game::UnitContainer* unit, bool isPlayStartAnimation);
    glm::vec3 GetUnitPosition() const;
    float GetUnitHeightPosition() const;
    void DestroyUnit();
    void Activate();
    // true: shows the tile and grows it after `timeDelay`; false: shrinks it
    // over `timeDelay` seconds and hides it (at once with 0).
    void SetActiveCellVisible(bool value, float timeDelay);
    void SetColor(const engine::Color& color);

private:
    engine::Object& Tile() const;
    engine::Transform& UnitPoint() const;

    bool _isLocked = false;
    engine::Handle<engine::Object> _unitPoint;
    std::string _lockedSprite;
    engine::Handle<engine::PictureRenderer> _renderer;
    std::string _defaultSprite;
    glm::vec3 _defaultUnitScale{1.f};
};

}  // namespace game
