#pragma once
// One slot of the merge field: holds at most one squad, may be locked until
// bought, and animates its tile when unlocked, revealed or hidden. A locked
// cell shows a padlock; the one the cell button opens next also shows the
// button's price tag.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "game/merge/unit_container.h"
#include "game/merge/world_label.h"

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

protected:
    void update() override;

private:
    // Whether the cell button opens this cell next: it is the field's first
    // locked cell.
    bool IsNextToBuy() const;
    void UpdateNextCellHint();

    engine::Object& Tile() const;
    engine::Transform& UnitPoint() const;

    bool _isLocked = false;
    engine::Handle<engine::Object> _unitPoint;
    std::string _lockedSprite;
    engine::Handle<engine::PictureRenderer> _renderer;
    engine::Handle<engine::Object> _nextCellHint;
    engine::Handle<WorldLabel> _nextCellPrice;
    std::string _defaultSprite;
    glm::vec3 _defaultUnitScale{1.f};
};

}  // namespace game
