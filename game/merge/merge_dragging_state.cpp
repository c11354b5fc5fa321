/*
 * Carries one squad from pick-up to release. Enter takes the finger's offset from the squad and
 * places the hints, Update moves the squad and hands over to another state once the finger lifts
 * or the squad is gone, and Exit clears the hints. The cell is kept as a handle and resolved
 * afresh on each Update, because the squad may vanish between frames.
 */
#include "game/merge/merge_dragging_state.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/input/input.h"
#include "game/feedback/vibration_system.h"
#include "game/merge/cell.h"
#include "game/merge/cell_drag_and_drop_raycaster.h"
#include "game/merge/destroy_unit_state.h"
#include "game/merge/destroying_place.h"
#include "game/merge/merger.h"
#include "game/merge/merging_idle_state.h"
#include "game/merge/particles_container.h"
#include "game/merge/stop_dragging_state.h"
#include "game/progress/cost_grades_calculation_system.h"

namespace game {

namespace {
using ParticleType = ParticlesContainer::ParticleType;
constexpr float LIGHT_VIBRATION = 50.f;

void PlaceHint(ParticlesContainer* particles, ParticleType type, const Cell& cell) {
    if (!particles) return;
    if (engine::Object* hint = particles->CreateParticle(type, true))
        hint->transform().setPosition(cell.GetUnitPosition());
}
}  // namespace

MergeDraggingState::MergeDraggingState(IStateMachine& mergingStateMachine,
                                       CellDragAndDropRaycaster& dragAndDropRaycaster, VibrationSystem* vibrationSystem,
                                       engine::Handle<DestroyingPlace> destroyingPlace, ParticlesContainer* particles,
                                       engine::Handle<engine::BoxCollider> dragBorders, Merger& merger)
    : _mergingStateMachine(mergingStateMachine),
      _dragAndDropRaycaster(dragAndDropRaycaster),
      _vibrationSystem(vibrationSystem),
      _destroyingPlace(destroyingPlace),
      _particles(particles),
      _dragBorders(dragBorders),
      _merger(merger) {}

void MergeDraggingState::Enter(engine::Handle<Cell> cell) {
    _currentDraggingCell = cell;
    const Cell* dragged = cell.get();
    const UnitContainer* unit = dragged ? dragged->UnitContainer.get() : nullptr;
    GAME_CHECK(unit, "MergeDraggingState entered with a cell that holds no squad");
    // Taken before the squad first moves, so it keeps the spot where it was grabbed instead of
    // jumping to the finger. Finger at x 5 and squad at x 4.6 give 0.4; a finger at x 7 then puts
    // the squad at x 6.6.
    _differenceForUnit = _dragAndDropRaycaster.GetFingerPointInWorld() - unit->transform().position();
    PlaceHint(_particles, ParticleType::CurrentDraggingUnit, *dragged);
    if (const Cell* partner = _merger.GetCellCoupleForUnit(*unit))
        PlaceHint(_particles, ParticleType::UnitCanBeMergedWithCurrentDraggingUnit, *partner);
    // What a sale pays, for the destroy place to show once it opens.
    if (DestroyingPlace* place = _destroyingPlace.get())
        if (const CostGradesCalculationSystem* prices = _merger.CostGrades())
            place->SetRefund(prices->GetDestroyingUnitCostRange());
    if (_vibrationSystem) _vibrationSystem->VibrateControl(LIGHT_VIBRATION, LIGHT_VIBRATION);
    _merger.RaiseStartUnitsDraggingEvent();
}

void MergeDraggingState::Update() {
    const Cell* cell = _currentDraggingCell.get();
    UnitContainer* unit = cell ? cell->UnitContainer.get() : nullptr;
    // The squad went away under the finger (the level is being torn down).
    if (!unit) {
        _mergingStateMachine.Enter<MergingIdleState>(engine::Handle<Cell>());
        return;
    }
    const float deltaTime = engine::engineTime().deltaTime();
    const glm::vec3 finger = _dragAndDropRaycaster.GetFingerPointInWorld();
    glm::vec3 position = unit->transform().position();
    const float liftedHeight = cell->GetUnitHeightPosition() + _draggingHeight;
    // Closes a share of the remaining height gap each frame: 0.02 s gives 0.2 of it. The clamp to
    // 1 keeps a frame longer than 0.1 s from overshooting the lifted height.
    position.y += (liftedHeight - position.y) * std::clamp(deltaTime * LIFT_SPEED, 0.f, 1.f);
    position.x = finger.x - _differenceForUnit.x;
    position.z = finger.z - _differenceForUnit.z;
    // Clamped after the offset is applied, so the limit holds for the squad's own position and not
    // for the finger. Height is left alone.
    if (const engine::BoxCollider* borders = _dragBorders.get()) {
        const engine::Bounds bounds = borders->bounds();
        position.x = std::clamp(position.x, bounds.min().x, bounds.max().x);
        position.z = std::clamp(position.z, bounds.min().z, bounds.max().z);
    }
    unit->transform().setPosition(position);

    // The false result is passed on too, so the place closes again when the finger leaves it.
    if (engine::engineTime().frameCount() % DESTROY_PLACE_CHECK_PERIOD == 0)
        if (DestroyingPlace* place = _destroyingPlace.get()) place->SetActivated(IsOverDestroyingPlace());

    const engine::Input* input = engine::Engine::current().module<engine::Input>();
    // Kept last: StopDrag switches the state, and the squad already stands at this frame's
    // position when the next state takes over.
    if (input && input->pointerReleased()) StopDrag();
}

void MergeDraggingState::Exit() {
    if (!_particles) return;
    _particles->DestroyParticles(ParticleType::CurrentDraggingUnit);
    _particles->DestroyParticles(ParticleType::UnitCanBeMergedWithCurrentDraggingUnit);
}

bool MergeDraggingState::IsOverDestroyingPlace() const {
    const engine::Object* under = _dragAndDropRaycaster.GetObjectUnderPointer();
    return under && under->getComponent<DestroyingPlace>() && _merger.IsCanDestroyUnit();
}

// Tests the destroy place again instead of using the answer from Update, which can be two frames
// old. A sale returns before the raycaster is asked for a target cell.
void MergeDraggingState::StopDrag() {
    if (IsOverDestroyingPlace()) {
        _mergingStateMachine.Enter<DestroyUnitState>(_currentDraggingCell);
        return;
    }
    Cell* target = _dragAndDropRaycaster.StopDrag();
    _mergingStateMachine.Enter<StopDraggingState>(CellsPair(_currentDraggingCell.get(), target));
}

}  // namespace game
