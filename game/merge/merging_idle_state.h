#pragma once
// The board at rest: waits for a press on a squad, glides the last dropped
// squad home, and marks the first mergeable pair 1 s after it is entered or
// at once when a squad is added.
#include <optional>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/core/i_payload_state.h"
#include "game/core/i_state_machine.h"
#include "game/core/i_update_state.h"
#include "game/merge/cells_pair.h"

namespace game {

class Cell;
class CellDragAndDropRaycaster;
class Merger;
class ParticlesContainer;

class MergingIdleState final : public IPayloadState<engine::Handle<Cell>>, public IUpdateState {
public:
    static constexpr float GLIDE_SPEED = 20.f;
    static constexpr float HINT_LIFT = 0.01f;

    // Listens to the field's OnUnitAdded for as long as it exists.
    MergingIdleState(IStateMachine& mergingStateMachine, ParticlesContainer* particles, Merger& merger,
                     CellDragAndDropRaycaster& dragAndDropRaycaster);
    ~MergingIdleState() override;
    MergingIdleState(const MergingIdleState&) = delete;
    MergingIdleState& operator=(const MergingIdleState&) = delete;

    // `lastDraggingCell`: the cell whose squad glides home, or empty.
    void Enter(engine::Handle<Cell> lastDraggingCell) override;
    void Update() override;
    void Exit() override;

private:
    std::optional<CellsPair> FindPairOfPossibleMerges() const;
    void TryCreateParticlesForCouple(const std::optional<CellsPair>& pair);

    IStateMachine& _mergingStateMachine;
    ParticlesContainer* _particles;
    Merger& _merger;
    CellDragAndDropRaycaster& _dragAndDropRaycaster;
    engine::Handle<Cell> _lastDraggingCell;
    static constexpr float _defaultTimeBeforeCreatingMergeParticles = 1.f;
    float _timerBeforeCreatingMergeParticles = _defaultTimeBeforeCreatingMergeParticles;
    bool _triedToCreateParticle = false;
    engine::Subscription _unitAddedSubscription;
};

}  // namespace game
