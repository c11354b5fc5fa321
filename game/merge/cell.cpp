/*
 * Keeps one board slot: its lock, its squad handle, and the look of its tile. Init must run before
 * the tile is unlocked, shown or hidden, because it records the scale and picture those steps go
 * back to. Unlocking, showing and hiding all work on the tile's scale, so each stops the tile's
 * running tweens first. The price hint is worked out afresh in update() from the field's cells, so
 * buying one cell moves it to the next without any message between them.
 */
#include "game/merge/cell.h"

#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "engine/render/picture_renderer.h"
#include "game/merge/board_pictures.h"
#include "game/merge/merger.h"
#include "game/progress/cost_grades_calculation_system.h"

namespace game {
namespace {
// In seconds; shared by a new squad, an unlocked tile and a revealed tile.
constexpr float GROW_DURATION = 0.4f;
constexpr float ACTIVATE_START_FACTOR = 0.8f;
}  // namespace

void Cell::describe(engine::Fields<Cell>& f) {
    f.add("IsLocked", &Cell::_isLocked, "locked until bought")
        .add("_unitPoint", &Cell::_unitPoint, "where a squad stands; its forward turns the squad")
        .add("_lockedSprite", &Cell::_lockedSprite, "picture of a locked tile")
        .add("_renderer", &Cell::_renderer, "the tile's picture renderer")
        .add("_nextCellHint", &Cell::_nextCellHint, "shown while the cell button opens this cell next")
        .add("_nextCellPrice", &Cell::_nextCellPrice, "the hint's price label: the cell button's price");
}

// Without a picture renderer the cell's own object is scaled and hidden instead.
engine::Object& Cell::Tile() const {
    engine::PictureRenderer* renderer = _renderer.get();
    return renderer ? renderer->object() : object();
}

engine::Transform& Cell::UnitPoint() const {
    engine::Object* point = _unitPoint.get();
    return point ? point->transform() : transform();
}

// Call it once. On a second call a locked cell would record the locked picture as its default, and
// Activate would then put that one back.
void Cell::Init() {
    AddBoardPictures();
    _defaultUnitScale = Tile().transform().localScale();
    if (engine::PictureRenderer* renderer = _renderer.get()) {
        _defaultSprite = renderer->picture;
        if (_isLocked) renderer->picture = _lockedSprite;
    }
}

// Null just empties the cell. A squad already here is not destroyed, and the cell the new squad
// came from keeps its own handle, so the caller must clear that.
void Cell::AddUnit(game::UnitContainer* unit, bool isPlayStartAnimation) {
    UnitContainer = unit;
    if (!unit) return;
    engine::Transform& t = unit->transform();
    t.setPosition(UnitPoint().position());
    t.setForward(UnitPoint().forward());
    if (isPlayStartAnimation) {
        // Read before the tween starts from zero, so that the squad grows back to its own size.
        const glm::vec3 ownScale = t.localScale();
        engine::tween::scale(t, ownScale, GROW_DURATION).from(glm::vec3(0.f)).ease(engine::Ease::BackOut);
    }
}

glm::vec3 Cell::GetUnitPosition() const { return UnitPoint().position(); }

float Cell::GetUnitHeightPosition() const { return UnitPoint().position().y; }

void Cell::DestroyUnit() {
    if (game::UnitContainer* unit = UnitContainer.get()) engine::Engine::current().destroy(&unit->object());
    // Cleared straight away, so HasUnit() is false as soon as this returns.
    UnitContainer = nullptr;
}

void Cell::Activate() {
    _isLocked = false;
    if (engine::PictureRenderer* renderer = _renderer.get()) renderer->picture = _defaultSprite;
    engine::Transform& tile = Tile().transform();
    // Stopped before the scale is read below, so the new tween starts from a settled value: a tile
    // at 1 drops to 0.8 and grows back, one shrunk to 0 grows from 0.
    engine::tween::killAll(tile.object());
    engine::tween::scale(tile, _defaultUnitScale, GROW_DURATION)
        .from(tile.localScale() * ACTIVATE_START_FACTOR)
        .ease(engine::Ease::BackOut);
}

void Cell::SetActiveCellVisible(bool value, float timeDelay) {
    engine::Object& tile = Tile();
    // A reveal and a hide would otherwise pull the same scale in two directions.
    engine::tween::killAll(tile);
    if (value) {
        tile.setActive(true);
        engine::tween::scale(tile.transform(), _defaultUnitScale, GROW_DURATION)
            .from(glm::vec3(0.f))
            .ease(engine::Ease::BackOut)
            .delay(timeDelay);
        return;
    }
    if (timeDelay <= 0.f) {
        tile.transform().setLocalScale(glm::vec3(0.f));
        tile.setActive(false);
        return;
    }
    // The tile may be gone by the time the tween ends, so the callback holds a handle and not a
    // pointer.
    engine::Handle<engine::Object> hidden(&tile);
    engine::tween::scale(tile.transform(), glm::vec3(0.f), timeDelay).ease(engine::Ease::BackIn).onComplete([hidden] {
        if (engine::Object* t = hidden.get()) t->setActive(false);
    });
}

void Cell::SetColor(const engine::Color& color) {
    if (engine::PictureRenderer* renderer = _renderer.get()) renderer->tint = color;
}

void Cell::update() { UpdateNextCellHint(); }

// With cells 4, 5 and 6 locked, this is true for cell 4 alone. The order is that of the field's
// array, and null entries are skipped.
bool Cell::IsNextToBuy() const {
    if (!_isLocked) return false;
    const Merger* field = object().getComponentInParent<Merger>();
    if (!field) return false;
    for (const Cell* cell : field->GetCellsArray())
        if (cell && cell->IsLocked()) return cell == this;
    return false;
}

// With no field or no price system the hint is hidden. The active flag is touched only on a
// change, but the price text is set on every update while shown, so it follows the current cost.
void Cell::UpdateNextCellHint() {
    engine::Object* hint = _nextCellHint.get();
    if (!hint) return;
    const Merger* field = object().getComponentInParent<Merger>();
    const CostGradesCalculationSystem* prices = field ? field->CostGrades() : nullptr;
    const bool show = prices && IsNextToBuy();
    if (hint->activeSelf() != show) hint->setActive(show);
    if (!show) return;
    if (WorldLabel* price = _nextCellPrice.get()) price->SetText(std::to_string(prices->GetNextCellCost()));
}

ENGINE_REGISTER(Cell)

}  // namespace game
