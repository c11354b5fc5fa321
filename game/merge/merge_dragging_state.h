#pragma once
// A squad follows the finger, lifted above the board and kept inside the
// drag borders; the destroy place opens under the finger while a sale is
// possible; the release drops the squad or sells it.
#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "game/core/i_payload_state.h"
#include "game/core/i_state_machine.h"
#include "game/core/i_update_state.h"

namespace engine {
class BoxCollider;
}

namespace game {

class Cell;
class CellDragAndDropRaycaster;
class DestroyingPlace;
class Merger;
class ParticlesContainer;
class VibrationSystem;

class MergeDraggingState final : public IPayloadState<engine::Handle<Cell>>, public IUpdateState {
public:
    static constexpr float LIFT_SPEED = 10.f;
    // The destroy place is looked for under the finger on every third frame only.
    static constexpr int DESTROY_PLACE_CHECK_PERIOD = 3;

    MergeDraggingState(IStateMachine& mergingStateMachine, CellDragAndDropRaycaster& dragAndDropRaycaster,
                       VibrationSystem* vibrationSystem, engine::Handle<DestroyingPlace> destroyingPlace,
                       ParticlesContainer* particles, engine::Handle<engine::BoxCollider> dragBorders, Merger& merger);

    // `cell`: the cell whose squad is dragged.
    void Enter(engine::Handle<Cell> cell) override;
    void Update() override;
    void Exit() override;

private:
    bool IsOverDestroyingPlace() const;
    void StopDrag();

    IStateMachine& _mergingStateMachine;
    engine::Handle<Cell> _currentDraggingCell;
    CellDragAndDropRaycaster& _dragAndDropRaycaster;
    // Finger point minus squad position when the drag began.
    glm::vec3 _differenceForUnit{0.f};
    VibrationSystem* _vibrationSystem;
    engine::Handle<DestroyingPlace> _destroyingPlace;
    ParticlesContainer* _particles;
    engine::Handle<engine::BoxCollider> _dragBorders;
    Merger& _merger;
    // How far above its cell's unit point a dragged squad floats.
    static constexpr float _draggingHeight = 1.f;
};

}  // namespace game
