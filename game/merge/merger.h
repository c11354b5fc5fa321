#pragma once
// The merge field: the board of the first phase of a level. Owns the cell
// array, builds the first field or restores the saved one, hides the rows
// that cannot be bought yet, handles the merge panel's buy and battle
// buttons, chooses what a purchase yields, unlocks cells row by row, saves
// after every change, and offers the merge, sale and hint operations the
// drag-and-merge machine calls. Lives as long as its level scene.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/curve.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/routine.h"
#include "game/merge/cell.h"
#include "game/merge/cells_pair.h"
#include "game/merge/destroying_place.h"
#include "game/merge/i_board_interaction.h"
#include "game/merge/particles_container.h"
#include "game/merge/unit_container.h"
#include "game/types/i_merge_ui.h"
#include "game/types/i_sound_effects.h"
#include "game/types/units_container.h"

namespace engine {
class BoxCollider;
}

namespace game {

class CameraMovement;
class CostGradesCalculationSystem;
class MoneySystem;
class UnitsFactory;
class UnitsSavingSystem;
class VibrationSystem;

class Merger : public engine::Component {
    ENGINE_REFLECTED(Merger)
public:
    using ParticlesContainer = game::ParticlesContainer;
    static constexpr int DEFAULT_ROW_COUNT = 4;

    struct CellsReturnData {
        int CellsAmount = 0;
        Cell* RandomCell = nullptr;
    };

    static void describe(engine::Fields<Merger>& f);

    engine::Event<> OnUnitAdded;
    engine::Event<> OnUnitsMerged;
    engine::Event<> OnUnitsStartDragged;
    engine::Event<> OnUnitsStoppedDragged;
    engine::Event<> OnBattleStarted;

    // Enters the game flow's battle state with the squads.
    using BattleEntry = std::function<void(UnitContainerList playerUnits)>;

    // Once per level, after the interface root is set up. `uiRoot` and
    // `audioSystem` may be null (no panel, no sound).
    void Init(IMergeUI* uiRoot, UnitsFactory* unitsFactory, std::shared_ptr<const UnitsContainer> unitsContainer,
              CameraMovement* cameraMovement, MoneySystem* moneySystem,
              CostGradesCalculationSystem* costGradesCalculationSystem, UnitsSavingSystem* unitsSavingSystem,
              VibrationSystem* vibrationSystem, BattleEntry gameStateMachine, ISoundEffects* audioSystem);
    // Every frame of the board phase.
    void Tick();

    // The drag-and-merge machine the field drives; Init starts it idle.
    void SetBoardInteraction(std::unique_ptr<IBoardInteraction> interaction);
    const IBoardInteraction* BoardInteraction() const { return _mergingStateMachine.get(); }
    bool IsCanStartGame() const;
    std::vector<Cell*> GetCellsArray() const;
    int RowCount() const { return _rowCount; }

    void RaiseStartUnitsDraggingEvent() { OnUnitsStartDragged.raise(); }
    void RaiseStopUnitsDraggingEvent() { OnUnitsStoppedDragged.raise(); }
    // Writes the whole field through the saving system.
    void SaveCellsConfiguration() const;

    // Merge rules and effects, called by the drag-and-merge machine.
    bool IsCanMerge(const UnitContainer& unit0, const UnitContainer& unit1) const;
    Cell* GetCellCoupleForUnit(const UnitContainer& unit) const;
    CellsPair GetRandomCellsCouple() const;
    // Merges `unit0` (on Cell0) into `unit1` (on Cell1); `callback` runs when
    // the animation has ended. The caller has checked IsCanMerge.
    void TryMerge(UnitContainer& unit0, UnitContainer& unit1, const CellsPair& cellsPair,
                  std::function<void()> callback);
    bool IsCanDestroyUnit() const;
    void BlockDestroying() { _isBlockedDestroying = true; }
    void DestroyUnitOnCell(Cell& cell);
    void CreateDestroyEffect(const glm::vec3& position);
    ParticlesContainer* Particles() { return _particles.get(); }
    CameraMovement* GetCameraMovement() const;
    // What the drag-and-merge machine is built with.
    int RaycastMask() const { return _raycastMask; }
    engine::BoxCollider* DragBorders() const;
    DestroyingPlace* GetDestroyingPlace() const { return _destroyingPlace.get(); }
    UnitsSavingSystem* SavingSystem() const { return _unitsSavingSystem; }
    VibrationSystem* Vibration() const { return _vibrationSystem; }
    CostGradesCalculationSystem* CostGrades() const { return _costGradesCalculationSystem; }

    // The merge panel's buttons.
    void StartBattle();
    void TryBuyNewUnit() { BuyNewUnit(); }
    void TryBuyNewCell() { TryActivateNextCell(); }

protected:
    void onDestroy() override;

private:
    void BuyNewUnit();
    std::optional<std::pair<UnitType, int>> ChooseBoughtUnit() const;
    void CreateRandomUnitOnCell(Cell& cell, UnitType type, int grade);
    CellsReturnData GetRandomEmptyCell() const;
    void TryActivateNextCell();
    void Prewarm();
    void RecreateSavedField();
    void TurnOffLockedCells();
    bool TryShowNewUnitPanel(UnitType type, int grade);
    void CreateMergeEffect(const glm::vec3& position);
    void PlaySound(AudioType type, bool layered);
    void RefreshPrices();
    engine::Routine MergeAnimation(engine::Handle<UnitContainer> unit0, engine::Handle<UnitContainer> unit1,
                                   CellsPair cellsPair, engine::Handle<UnitContainer> merged,
                                   std::function<void()> callback);

    std::vector<engine::Handle<Cell>> _cells;
    int _raycastMask = 0;
    int _dragRaycastingMap = 0;
    engine::Handle<engine::BoxCollider> _dragBorders;
    engine::Handle<DestroyingPlace> _destroyingPlace;
    engine::AnimationCurve _mergingCurve = engine::AnimationCurve::linear(0.f, 0.f, 1.f, 1.f);
    float _mergingAnimationDuration = 1.f;
    std::shared_ptr<const engine::Prefab> _currentUsingUnitParticle;
    std::shared_ptr<const engine::Prefab> _unitCanBeMerged;
    std::shared_ptr<const engine::Prefab> _unitsCanBeMerged;
    std::shared_ptr<const engine::Prefab> _mergedEffect;
    std::shared_ptr<const engine::Prefab> _destroyedEffect;
    int _rowCount = DEFAULT_ROW_COUNT;
    bool _isOverrideSpawningUnit = false;
    UnitType _overrideUnitType = UnitType::Soldier;
    int _overrideUnitGrade = 0;

    std::shared_ptr<const UnitsContainer> _unitsContainer;
    std::unique_ptr<IBoardInteraction> _mergingStateMachine;
    UnitsFactory* _unitsFactory = nullptr;
    std::unique_ptr<ParticlesContainer> _particles;
    MoneySystem* _moneySystem = nullptr;
    CostGradesCalculationSystem* _costGradesCalculationSystem = nullptr;
    engine::Handle<IMergeUI> _uiRoot;
    UnitsSavingSystem* _unitsSavingSystem = nullptr;
    engine::Handle<CameraMovement> _cameraMovement;
    ISoundEffects* _audioSystem = nullptr;
    BattleEntry _gameStateMachine;
    VibrationSystem* _vibrationSystem = nullptr;
    bool _isBlockedDestroying = false;
    // Set when the squads go to battle; the field takes no purchase after.
    bool _isBattleStarted = false;
    std::vector<engine::Subscription> _panelSubscriptions;
};

}  // namespace game
