/*
 * Runs the board between drags: a countdown started on entry leads to one search for a mergeable
 * pair, a press that hits an occupied cell hands that cell to the dragging state, and otherwise
 * the last dropped squad moves closer to its cell. Pair marks come from two paths, the countdown
 * and the field's OnUnitAdded event, and both go through TryCreateParticlesForCouple, which
 * refuses to add a second pair. Enter and Exit both clear the marks, so they don't outlive a stay
 * in this state.
 */
#include "game/merge/merging_idle_state.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "game/merge/cell.h"
#include "game/merge/cell_drag_and_drop_raycaster.h"
#include "game/merge/merge_dragging_state.h"
#include "game/merge/merger.h"
#include "game/merge/particles_container.h"

namespace game {

namespace {
using ParticleType = ParticlesContainer::ParticleType;
}

MergingIdleState::MergingIdleState(IStateMachine& mergingStateMachine, ParticlesContainer* particles, Merger& merger,
                                   CellDragAndDropRaycaster& dragAndDropRaycaster)
    : _mergingStateMachine(mergingStateMachine),
      _particles(particles),
      _merger(merger),
      _dragAndDropRaycaster(dragAndDropRaycaster) {
    // A bought squad that completes a pair is marked at once, whatever the
    // machine is doing.
    _unitAddedSubscription =
        _merger.OnUnitAdded.subscribe([this] { TryCreateParticlesForCouple(FindPairOfPossibleMerges()); });
}

// The machine lives inside the field, so the field's event is still there.
MergingIdleState::~MergingIdleState() { _merger.OnUnitAdded.unsubscribe(_unitAddedSubscription); }

// Rearms the countdown and its flag, so each return to rest gets its own search for a pair. An
// empty handle is valid and means that nothing glides.
void MergingIdleState::Enter(engine::Handle<Cell> lastDraggingCell) {
    _lastDraggingCell = lastDraggingCell;
    _triedToCreateParticle = false;
    _timerBeforeCreatingMergeParticles = _defaultTimeBeforeCreatingMergeParticles;
    if (_particles) _particles->DestroyParticles(ParticleType::UnitsCanBeMerged);
}

void MergingIdleState::Update() {
    const float deltaTime = engine::engineTime().deltaTime();
    _timerBeforeCreatingMergeParticles -= deltaTime;
    if (_timerBeforeCreatingMergeParticles <= 0.f && !_triedToCreateParticle) {
        // Set even when the search finds no pair, so the field is searched once per stay and not
        // every frame. A pair completed later by a purchase is found through OnUnitAdded.
        _triedToCreateParticle = true;
        TryCreateParticlesForCouple(FindPairOfPossibleMerges());
    }

    const engine::Input* input = engine::Engine::current().module<engine::Input>();
    if (input && input->pointerPressed()) {
        Cell* cell = _dragAndDropRaycaster.StartDrag();
        if (cell && cell->HasUnit()) {
            _mergingStateMachine.Enter<MergeDraggingState>(engine::Handle<Cell>(cell));
            // Leaves before the glide below, which would otherwise move a squad in the same frame
            // that its drag begins.
            return;
        }
    }

    const Cell* home = _lastDraggingCell.get();
    UnitContainer* unit = home ? home->UnitContainer.get() : nullptr;
    if (!unit) return;
    const glm::vec3 position = unit->transform().position();
    // Covers a share of the remaining distance, so the squad slows as it nears home. At a 0.02 s
    // frame the share is 0.4; from 0.05 s up the clamp holds it at 1, so a slow frame lands on the
    // cell and does not overshoot.
    const float fraction = std::clamp(deltaTime * GLIDE_SPEED, 0.f, 1.f);
    unit->transform().setPosition(position + (home->GetUnitPosition() - position) * fraction);
}

void MergingIdleState::Exit() {
    // Ends an unfinished glide at once, because no later Update of this state will move the squad
    // the rest of the way.
    if (const Cell* home = _lastDraggingCell.get())
        if (UnitContainer* unit = home->UnitContainer.get()) unit->transform().setPosition(home->GetUnitPosition());
    _lastDraggingCell = {};
    if (_particles) _particles->DestroyParticles(ParticleType::UnitsCanBeMerged);
}

std::optional<CellsPair> MergingIdleState::FindPairOfPossibleMerges() const {
    CellsPair pair = _merger.GetRandomCellsCouple();
    if (!pair.Cell0 || !pair.Cell1) return std::nullopt;
    return pair;
}

void MergingIdleState::TryCreateParticlesForCouple(const std::optional<CellsPair>& pair) {
    // The marks are created without destroying older ones, since the second would remove the
    // first. This check is therefore what keeps repeated calls from stacking pairs.
    if (!pair || !_particles || _particles->IsParticleExists(ParticleType::UnitsCanBeMerged)) return;
    for (const engine::Handle<Cell>& handle : {pair->Cell0, pair->Cell1}) {
        engine::Object* hint = _particles->CreateParticle(ParticleType::UnitsCanBeMerged, false);
        const Cell* cell = handle.get();
        if (hint && cell) hint->transform().setPosition(cell->GetUnitPosition() + glm::vec3(0.f, HINT_LIFT, 0.f));
    }
}

}  // namespace game
