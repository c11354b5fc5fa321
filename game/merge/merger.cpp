/*
 * Runs the merge board: it builds the field, sells squads and cells to the player, merges and
 * sells off squads, and hands the survivors to the battle. Init must come first, since it stores
 * the systems the other methods use and restores or creates the field; Tick then steps the
 * drag-and-merge machine, which decides through IsIdle whether a squad may be bought or the battle
 * started. Everything works on _cells, where a cell's index is also its identity in the saved
 * board. Purchases, sales and merges each change the board and save it inside one preferences
 * transaction.
 */
#include "game/merge/merger.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/input/input.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/camera/camera_movement.h"
#include "game/core/effect_placement.h"
#include "game/core/game_assert.h"
#include "game/feedback/vibration_system.h"
#include "game/merge/merging_state_machine.h"
#include "game/merge/units_factory.h"
#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/money_system.h"
#include "game/progress/prefs_container.h"
#include "game/progress/units_saving_system.h"

namespace game {
namespace {
// The first purchases of a game give one squad of each kind after the
// soldier, in the order of their numbers.
constexpr int FIRST_PURCHASES_UNTIL = 5;
// These two cells get equal soldiers in a new game, so the player has a pair to merge from the
// start.
constexpr int PREWARM_CELL_A = 0;
constexpr int PREWARM_CELL_B = 3;
constexpr float ROW_REVEAL_STEP = 0.1f;
constexpr float BATTLE_HIDE_DURATION = 1.f;
// Out of sight until the merge animation puts it on its cell.
const glm::vec3 MERGED_PARK_POSITION(10000.f);
constexpr float MERGE_EFFECT_LIFT = 0.5f;
constexpr float MERGE_SHAKE_INTENSITY = 0.3f;
constexpr float MERGE_SHAKE_DURATION = 0.15f;
constexpr float STRONG_VIBRATION = 100.f;
}  // namespace

void Merger::describe(engine::Fields<Merger>& f) {
    f.add("_cells", &Merger::_cells, "the field's cells, in rows of _rowCount; the index is the saved identity")
        .add("_raycastMask", &Merger::_raycastMask, "layers of the cells and the destroy place")
        .add("_dragRaycastingMap", &Merger::_dragRaycastingMap, "layers of the surface a dragged squad follows")
        .add("_dragBorders", &Merger::_dragBorders, "box whose bounds limit a dragged squad")
        .add("_destroyingPlace", &Merger::_destroyingPlace, "where a dragged squad is sold")
        .add("_mergingCurve", &Merger::_mergingCurve, "merge animation progress over 0..1")
        .add("_mergingAnimationDuration", &Merger::_mergingAnimationDuration, "seconds of the merge animation")
        .add("_currentUsingUnitParticle", &Merger::_currentUsingUnitParticle, "hint on the dragged squad's cell")
        .add("_unitCanBeMerged", &Merger::_unitCanBeMerged, "hint on the dragged squad's merge partner")
        .add("_unitsCanBeMerged", &Merger::_unitsCanBeMerged, "hint on both cells of a mergeable pair")
        .add("_mergedEffect", &Merger::_mergedEffect, "effect placed where a merge ends")
        .add("_destroyedEffect", &Merger::_destroyedEffect, "effect placed where a squad is sold")
        .add("_rowCount", &Merger::_rowCount, "cells per row")
        .add("_isOverrideSpawningUnit", &Merger::_isOverrideSpawningUnit, "every purchase yields the override unit")
        .add("_overrideUnitType", &Merger::_overrideUnitType, "type of the override unit")
        .add("_overrideUnitGrade", &Merger::_overrideUnitGrade, "grade of the override unit");
}

// ---- set-up -----------------------------------------------------------------

void Merger::Init(IMergeUI* uiRoot, UnitsFactory* unitsFactory, std::shared_ptr<const UnitsContainer> unitsContainer,
                  CameraMovement* cameraMovement, MoneySystem* moneySystem,
                  CostGradesCalculationSystem* costGradesCalculationSystem, UnitsSavingSystem* unitsSavingSystem,
                  VibrationSystem* vibrationSystem, BattleEntry gameStateMachine, ISoundEffects* audioSystem) {
    // The interface root, the camera and the audio system are left out of this check because they
    // may be null, and each use of them tests first. The systems named here are used later without
    // a test.
    GAME_CHECK(unitsFactory && unitsContainer && moneySystem && costGradesCalculationSystem && unitsSavingSystem &&
                   vibrationSystem && gameStateMachine,
               "Merger::Init on " + object().path() + " needs the factory, catalogue and every system");
    // Must be settled before the cells are laid out: TurnOffLockedCells and TryActivateNextCell
    // take remainders by _rowCount, and zero would divide by zero.
    if (_rowCount < 1) {
        std::fprintf(stderr, "warning: %s: Merger has _rowCount %d; rows of %d are used\n", object().path().c_str(),
                     _rowCount, DEFAULT_ROW_COUNT);
        _rowCount = DEFAULT_ROW_COUNT;
    }
    // 1. Collaborators.
    _uiRoot = uiRoot;
    _unitsFactory = unitsFactory;
    _unitsContainer = std::move(unitsContainer);
    _cameraMovement = cameraMovement;
    _moneySystem = moneySystem;
    _costGradesCalculationSystem = costGradesCalculationSystem;
    _unitsSavingSystem = unitsSavingSystem;
    _vibrationSystem = vibrationSystem;
    _gameStateMachine = std::move(gameStateMachine);
    _audioSystem = audioSystem;
    // 2. Hint effects.
    _particles = std::make_unique<ParticlesContainer>(_currentUsingUnitParticle, _unitCanBeMerged, _unitsCanBeMerged);
    // 3.-4. The finger raycaster and the drag-and-merge machine (a machine
    // given before Init is kept). Its idle state hears OnUnitAdded from now
    // on, so the first field's squads reach it.
    if (!_mergingStateMachine) {
        auto raycaster = std::make_unique<CellDragAndDropRaycaster>(cameraMovement ? cameraMovement->Camera() : nullptr,
                                                                    static_cast<engine::LayerMask>(_raycastMask),
                                                                    static_cast<engine::LayerMask>(_dragRaycastingMap));
        // The machine owns the raycaster but only borrows the hint container through a raw
        // pointer, so _particles has to be created before it and must not be replaced while the
        // machine lives.
        _mergingStateMachine =
            std::make_unique<MergingStateMachine>(*this, std::move(raycaster), _dragBorders.get(),
                                                  _destroyingPlace.get(), _particles.get(), _vibrationSystem);
    }
    // 5. Cells.
    for (const auto& cell : _cells)
        if (Cell* c = cell.get()) c->Init();
    // 6. The saved field, or the first one of a new game.
    if (_unitsSavingSystem->GetCellsConfigurationData()) RecreateSavedField();
    else Prewarm();
    // 7.
    TurnOffLockedCells();
    // 8.
    _mergingStateMachine->EnterIdle();
    // 9. The merge panel's buttons; the handlers check that the field still exists.
    if (IMergeUI* ui = _uiRoot.get()) {
        engine::Handle<Merger> self(this);
        // The order of these three subscriptions matters: onDestroy unsubscribes them by position.
        _panelSubscriptions = {
            ui->OnStartBattleButtonPressed.subscribe([self] {
                if (Merger* m = self.get()) m->StartBattle();
            }),
            ui->OnBuyNewCellButtonPressed.subscribe([self] {
                if (Merger* m = self.get()) m->TryBuyNewCell();
            }),
            ui->OnBuyNewUnitButtonPressed.subscribe([self] {
                if (Merger* m = self.get()) m->TryBuyNewUnit();
            }),
        };
    }
}

// The size test covers a field destroyed before Init subscribed anything, and the handle covers a
// panel that went away first. Indices 0, 1 and 2 follow the order used in Init.
void Merger::onDestroy() {
    if (IMergeUI* ui = _uiRoot.get(); ui && _panelSubscriptions.size() == 3) {
        ui->OnStartBattleButtonPressed.unsubscribe(_panelSubscriptions[0]);
        ui->OnBuyNewCellButtonPressed.unsubscribe(_panelSubscriptions[1]);
        ui->OnBuyNewUnitButtonPressed.unsubscribe(_panelSubscriptions[2]);
    }
    _panelSubscriptions.clear();
}

// Takes ownership and drops the machine held before. Null is refused because Tick and StartBattle
// call the machine without testing it. A machine set before Init stays, and Init then builds
// neither a raycaster nor a machine of its own.
void Merger::SetBoardInteraction(std::unique_ptr<IBoardInteraction> interaction) {
    GAME_CHECK(interaction, "Merger::SetBoardInteraction was given no machine");
    _mergingStateMachine = std::move(interaction);
}

bool Merger::IsCanStartGame() const { return _mergingStateMachine && _mergingStateMachine->IsIdle(); }

// Missing cells stay in the result as null, so that positions match the saved indices; callers
// have to test each entry.
std::vector<Cell*> Merger::GetCellsArray() const {
    std::vector<Cell*> out;
    out.reserve(_cells.size());
    for (const auto& cell : _cells) out.push_back(cell.get());
    return out;
}

CameraMovement* Merger::GetCameraMovement() const { return _cameraMovement.get(); }

engine::BoxCollider* Merger::DragBorders() const { return _dragBorders.get(); }

void Merger::SaveCellsConfiguration() const {
    std::vector<UnitsSavingSystem::CellContent> contents;
    contents.reserve(_cells.size());
    for (const auto& handle : _cells) {
        UnitsSavingSystem::CellContent content;
        if (const Cell* cell = handle.get()) {
            content.IsLocked = cell->IsLocked();
            if (const UnitContainer* unit = cell->UnitContainer.get())
                content.Unit = NewUnitData(unit->Type, unit->Grade);
        }
        // Pushed for a missing cell as well, with default content. Skipping it would shift the
        // cells behind it to other indices in the saved board.
        contents.push_back(content);
    }
    _unitsSavingSystem->SaveCellsConfigurationData(contents);
}

// Fills the board of a new game. A missing cell costs its squad and a warning, and the other one
// is still placed. OnUnitAdded is raised per squad, while the board is saved once at the end, when
// both squads stand on it.
void Merger::Prewarm() {
    for (int index : {PREWARM_CELL_A, PREWARM_CELL_B}) {
        Cell* cell = index < static_cast<int>(_cells.size()) ? _cells[static_cast<std::size_t>(index)].get() : nullptr;
        if (!cell) {
            std::fprintf(stderr, "warning: %s: the first field needs cell %d, the field has %zu cells\n",
                         object().path().c_str(), index, _cells.size());
            continue;
        }
        cell->AddUnit(_unitsFactory->CreateUnit(UnitType::Soldier, 0), false);
        OnUnitAdded.raise();
    }
    SaveCellsConfiguration();
}

void Merger::RecreateSavedField() {
    // The saving system drops records this field cannot hold (an index past
    // its cells, a repeated cell, a unit the catalogue lacks), with a warning.
    const auto records = _unitsSavingSystem->GetValidCellsConfigurationData(static_cast<int>(_cells.size()));
    if (!records) return;
    for (const UnitsSavingSystem::CellData& record : *records) {
        // The index needs no range check here because the records were validated against the size
        // of _cells. The handle may still be empty, hence the test below.
        Cell* cell = _cells[static_cast<std::size_t>(record.CellID)].get();
        if (!cell) continue;
        // The cell is opened before its squad is added. No event is raised and nothing is saved
        // here, since the board already matches the records.
        if (record.IsOpen) cell->Activate();
        if (record.IsHaveUnit) cell->AddUnit(_unitsFactory->CreateUnit(record.Type, record.UnitGrade), false);
    }
}

// Hides locked rows that are not yet next in line. It needs the saved cells to be open already, so
// it follows RecreateSavedField in Init. With 12 cells in rows of 4 and cells 0 to 3 open, row 8
// to 11 is hidden because cell 7 is locked too, while row 4 to 7 stays visible because cell 3 is
// open.
void Merger::TurnOffLockedCells() {
    const int count = static_cast<int>(_cells.size());
    auto locked = [&](int i) {
        const Cell* cell = _cells[static_cast<std::size_t>(i)].get();
        return cell && cell->IsLocked();
    };
    // Walks back from the end and stops at the first open or missing cell, so a locked row in
    // front of an open cell is left visible.
    for (int i = count - 1; i >= 0 && locked(i); --i) {
        // Passes only the first cell of a full row whose preceding cell is locked. Row 0 is never
        // hidden, and a short last row is skipped, which also keeps the loops below inside the
        // array.
        if (i % _rowCount != 0 || i == 0 || !locked(i - 1) || i + _rowCount > count) continue;
        bool wholeRowLocked = true;
        for (int j = i; j < i + _rowCount; ++j) wholeRowLocked = wholeRowLocked && locked(j);
        if (!wholeRowLocked) continue;
        // The pointer needs no test: locked() is false for a missing cell, so a wholly locked row
        // has all its cells.
        for (int j = i; j < i + _rowCount; ++j) _cells[static_cast<std::size_t>(j)]->SetActiveCellVisible(false, 0.f);
    }
}

// ---- frame tick and buttons ----------------------------------------------------

void Merger::Tick() {
    // Stepped before the shortcuts are read, so a drag that begins in this frame already makes
    // BuyNewUnit refuse.
    _mergingStateMachine->UpdateState();
    // Developer shortcuts: B buys a squad, C a cell.
    if (const engine::Input* input = engine::Engine::current().module<engine::Input>()) {
        if (input->keyPressed("B")) BuyNewUnit();
        if (input->keyPressed("C")) TryActivateNextCell();
    }
}

void Merger::StartBattle() {
    if (!IsCanStartGame()) return;
    // Set before anything else changes, because TryActivateNextCell checks this flag and not the
    // machine's idle state.
    _isBattleStarted = true;
    _particles->DestroyParticles(ParticlesContainer::ParticleType::UnitsCanBeMerged);
    for (const auto& handle : _cells) {
        Cell* cell = handle.get();
        if (!cell) continue;
        cell->SetActiveCellVisible(false, BATTLE_HIDE_DURATION);
        if (UnitContainer* unit = cell->UnitContainer.get(); unit && !cell->IsLocked())
            unit->SetActiveGradesCanvas(false);
    }
    // The machine is parked before the squads are collected and handed over, so it is in its
    // battle state when the OnBattleStarted listeners and the battle entry run.
    _mergingStateMachine->EnterBattle();
    UnitContainerList squads;
    for (const auto& handle : _cells)
        if (const Cell* cell = handle.get(); cell && cell->HasUnit()) squads.push_back(cell->UnitContainer);
    OnBattleStarted.raise();
    _gameStateMachine(std::move(squads));
}

// Gathers the open cells without a squad and then draws one index among them. On a full board
// CellsAmount is 0 and no draw is made; BuyNewUnit reads the missing cell as a refusal.
Merger::CellsReturnData Merger::GetRandomEmptyCell() const {
    std::vector<Cell*> empty;
    for (const auto& handle : _cells)
        if (Cell* cell = handle.get(); cell && !cell->IsLocked() && !cell->HasUnit()) empty.push_back(cell);
    CellsReturnData result;
    result.CellsAmount = static_cast<int>(empty.size());
    if (!empty.empty())
        result.RandomCell =
            empty[static_cast<std::size_t>(engine::Engine::current().random().range(0, result.CellsAmount))];
    return result;
}

// Picks what the next purchase yields without changing anything. The override wins over all else.
// Otherwise a counter of 0 gives number 1 at grade 0 and a counter of 3 gives number 4, while a
// counter of 4 gives 5, which is no longer below the limit, so the squad is drawn by the saving
// system.
std::optional<std::pair<UnitType, int>> Merger::ChooseBoughtUnit() const {
    std::pair<UnitType, int> choice{_overrideUnitType, _overrideUnitGrade};
    if (!_isOverrideSpawningUnit) {
        // Read before this purchase is counted; the counter is never negative,
        // and at its largest the next purchase is drawn from the register.
        const int counted = PrefsContainer::GetInt(PrefsContainer::UNITS_BOUGHT_AMOUNT);
        const int bought = counted < std::numeric_limits<int>::max() ? counted + 1 : counted;
        if (bought < FIRST_PURCHASES_UNTIL && IsKnownUnitType(bought)) {
            choice = {static_cast<UnitType>(bought), 0};
        } else {
            const NewUnitData drawn = _unitsSavingSystem->GetRandomUnitData();
            choice = {drawn.Type, drawn.Grade};
        }
    }
    // A purchase the catalogue cannot make is refused before it is paid.
    if (!_unitsContainer->HasUnit(choice.first, choice.second)) {
        std::fprintf(stderr, "warning: %s: the catalogue has no %s of grade %d to sell; nothing was bought\n",
                     _unitsContainer->sourcePath.empty() ? "unit catalogue" : _unitsContainer->sourcePath.c_str(),
                     UnitTypeName(choice.first).c_str(), choice.second);
        return std::nullopt;
    }
    return choice;
}

// The free refusals come first: busy board, no empty cell, nothing to sell. Money is taken last,
// so a refused purchase costs nothing.
void Merger::BuyNewUnit() {
    if (!IsCanStartGame()) return;
    const CellsReturnData empty = GetRandomEmptyCell();
    if (!empty.RandomCell) return;
    const auto choice = ChooseBoughtUnit();
    if (!choice) return;
    // Money, the register, the board, the new-unit flag and the counter are
    // saved whole or not at all.
    auto purchase = engine::prefs().transaction();
    if (!_moneySystem->TryRemoveMoney(_costGradesCalculationSystem->GetNextUnitCost())) return;
    PlaySound(AudioType::UI_DefaultButton, true);
    CreateRandomUnitOnCell(*empty.RandomCell, choice->first, choice->second);
    // Counted after the price was paid and the squad chosen, since both depend on the purchases
    // made so far. It has to come before the commit to be saved with them.
    _costGradesCalculationSystem->UnitBought();
    purchase.commit();
}

// The type and grade are already decided by the caller; nothing is drawn here. The squad is placed
// before the board is saved, or the save would miss it, and listeners hear of it only after that.
// It relies on the transaction opened by BuyNewUnit.
void Merger::CreateRandomUnitOnCell(Cell& cell, UnitType type, int grade) {
    _vibrationSystem->VibrateControl(STRONG_VIBRATION, STRONG_VIBRATION);
    _unitsSavingSystem->TryAddNewUnitToRegit(type, grade);
    TryShowNewUnitPanel(type, grade);
    cell.AddUnit(_unitsFactory->CreateUnit(type, grade), true);
    SaveCellsConfiguration();
    OnUnitAdded.raise();
}

void Merger::TryActivateNextCell() {
    // Closed from the battle's start: nothing is bought or saved after.
    if (_isBattleStarted) return;
    // Every locked cell has the same price, so a purchase takes the first
    // locked cell or none.
    int bought = -1;
    // Money, the board and the counter are saved whole or not at all.
    auto purchase = engine::prefs().transaction();
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        const Cell* cell = _cells[i].get();
        if (!cell || !cell->IsLocked()) continue;
        if (_moneySystem->TryRemoveMoney(_costGradesCalculationSystem->GetNextCellCost())) bought = static_cast<int>(i);
        // Leaves the loop at the first locked cell whether or not it was paid for. Without this, a
        // failed payment would be tried again on each locked cell.
        break;
    }
    if (bought < 0) return;
    PlaySound(AudioType::UI_NewCell, true);
    _cells[static_cast<std::size_t>(bought)]->Activate();
    SaveCellsConfiguration();
    _costGradesCalculationSystem->CellBought();
    purchase.commit();
    const int count = static_cast<int>(_cells.size());
    const bool lastOfRow = (bought + 1) % _rowCount == 0;
    // Only a purchase that completes a row reveals the next one. In rows of 4, buying cell 7 gives
    // 8 % 4 == 0 and shows cells 8 to 11 with the values 0, 0.1, 0.2 and 0.3; buying cell 6 shows
    // nothing new.
    if (!lastOfRow || bought + 1 >= count) return;
    for (int j = 0; j < _rowCount && bought + 1 + j < count; ++j)
        if (Cell* next = _cells[static_cast<std::size_t>(bought + 1 + j)].get())
            next->SetActiveCellVisible(true, static_cast<float>(j) * ROW_REVEAL_STEP);
}

// ---- merging, selling and hints ------------------------------------------------

bool Merger::IsCanMerge(const UnitContainer& unit0, const UnitContainer& unit1) const {
    // Equal type and grade are not enough: a pair at its type's highest grade has nothing to turn
    // into.
    return unit0.Type == unit1.Type && unit0.Grade == unit1.Grade &&
           !_unitsContainer->IsGradeMaxForUnitType(unit0.Type, unit0.Grade);
}

// Returns the first match in cell order. The squad itself stands on one of these cells, so it is
// excluded by address; otherwise it would be found as its own partner.
Cell* Merger::GetCellCoupleForUnit(const UnitContainer& unit) const {
    if (_unitsContainer->IsGradeMaxForUnitType(unit.Type, unit.Grade)) return nullptr;
    for (const auto& handle : _cells) {
        Cell* cell = handle.get();
        if (!cell || cell->IsLocked()) continue;
        const UnitContainer* other = cell->UnitContainer.get();
        if (other && other != &unit && other->Type == unit.Type && other->Grade == unit.Grade) return cell;
    }
    return nullptr;
}

// Despite the name, nothing is random: the same board gives the same pair. With equal squads on
// cells 0 and 2 and a different one on cell 1, the result is cells 0 and 2. An empty pair means no
// merge is possible.
CellsPair Merger::GetRandomCellsCouple() const {
    for (const auto& handle : _cells) {
        Cell* cell = handle.get();
        if (!cell || cell->IsLocked()) continue;
        const UnitContainer* unit = cell->UnitContainer.get();
        if (!unit) continue;
        if (Cell* partner = GetCellCoupleForUnit(*unit)) return CellsPair(cell, partner);
    }
    return CellsPair();
}

// Type and grade come from unit0 alone, so the two squads must already match as IsCanMerge
// demands. Two squads of grade 2 ask for one of grade 3. The callback runs on both paths: at once
// when no squad could be made, otherwise at the end of the animation.
void Merger::TryMerge(UnitContainer& unit0, UnitContainer& unit1, const CellsPair& cellsPair,
                      std::function<void()> callback) {
    UnitContainer* merged = _unitsFactory->CreateUnit(unit0.Type, unit0.Grade + 1, MERGED_PARK_POSITION);
    // Without the next grade's template both squads stay (the factory warned).
    if (!merged) {
        if (callback) callback();
        return;
    }
    startRoutine(MergeAnimation(&unit0, &unit1, cellsPair, merged, std::move(callback)));
}

// Moves the squads to points one unit either side of the target cell, pauses, then brings them
// together and swaps them for the merged squad. The squads and cells come as handles and are
// resolved again after each wait, because any of them may be destroyed while the routine is
// suspended.
engine::Routine Merger::MergeAnimation(engine::Handle<UnitContainer> unit0, engine::Handle<UnitContainer> unit1,
                                       CellsPair cellsPair, engine::Handle<UnitContainer> merged,
                                       std::function<void()> callback) {
    OnUnitsMerged.raise();
    Cell* target = cellsPair.Cell1.get();
    const glm::vec3 start0 = unit0 ? unit0->transform().position() : glm::vec3(0.f);
    const glm::vec3 start1 = unit1 ? unit1->transform().position() : glm::vec3(0.f);
    // Without a target cell the squads meet where the second one started.
    const glm::vec3 centre = target ? target->GetUnitPosition() : start1;
    const glm::vec3 middle0 = centre + glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 middle1 = centre - glm::vec3(1.f, 0.f, 0.f);
    const float half = _mergingAnimationDuration * 0.5f;
    auto blend =
        [&](const glm::vec3& from0, const glm::vec3& to0, const glm::vec3& from1, const glm::vec3& to1, float t) {
        const float w = std::clamp(_mergingCurve.evaluate(t), 0.f, 1.f);
        if (UnitContainer* u = unit0.get()) u->transform().setPosition(from0 + (to0 - from0) * w);
        if (UnitContainer* u = unit1.get()) u->transform().setPosition(from1 + (to1 - from1) * w);
    };
    // Each half of the animation runs t from 0 past 1. A duration of 0.5 s makes half 0.25, so
    // frames of 0.1 s give 0.4, 0.8 and 1.2, three passes. A duration of zero adds 2 and ends
    // after one pass instead of dividing by zero.
    auto advance = [half](float t) { return t + (half > 0.f ? engine::engineTime().deltaTime() / half : 2.f); };

    float t = 0.f;
    do {
        t = advance(t);
        blend(start0, middle0, start1, middle1, t);
        co_await engine::wait::nextFrame();
    } while (t <= 1.f);
    co_await engine::wait::seconds(_mergingAnimationDuration * 0.1f);
    t = 0.f;
    do {
        t = advance(t);
        blend(middle0, centre, middle1, centre, t);
        co_await engine::wait::nextFrame();
    } while (t <= 1.f);

    CreateMergeEffect(centre + glm::vec3(0.f, MERGE_EFFECT_LIFT, 0.f));
    // Both old squads are removed before the merged one is added, so the target cell is empty when
    // it receives it. The result stands on Cell1, and Cell0 is left free.
    if (Cell* from = cellsPair.Cell0.get()) from->DestroyUnit();
    if ((target = cellsPair.Cell1.get())) {
        target->DestroyUnit();
        target->AddUnit(merged.get(), true);
    }
    if (CameraMovement* camera = _cameraMovement.get())
        camera->ShakeCamera(MERGE_SHAKE_INTENSITY, MERGE_SHAKE_DURATION);
    _vibrationSystem->VibrateControl(STRONG_VIBRATION, STRONG_VIBRATION);
    {
        // The register, the board and the new-unit flag are saved whole or not at all.
        auto merge = engine::prefs().transaction();
        if (const UnitContainer* made = merged.get()) _unitsSavingSystem->TryAddNewUnitToRegit(made->Type, made->Grade);
        // Saved after the swap above, so the stored board holds the merged squad and neither of
        // the old ones.
        SaveCellsConfiguration();
        if (const UnitContainer* made = merged.get()) TryShowNewUnitPanel(made->Type, made->Grade);
        merge.commit();
    }
    // The chime climbs with the grade made.
    if (const UnitContainer* made = merged.get(); made && _audioSystem)
        _audioSystem->PlaySoundVariant(AudioType::Other_Merge, true, made->Grade);
    // Called after the commit, so whoever waits for the merge finds the board changed and saved.
    if (callback) callback();
    RefreshPrices();
}

// Announces grades 0, 3, 6 and so on, once per type and grade, except the soldier of grade 0. The
// flag is written even when there is no interface to show the panel. Both callers run inside a
// transaction, so the flag is kept or lost together with the squad it announces.
bool Merger::TryShowNewUnitPanel(UnitType type, int grade) {
    if (grade % 3 != 0 || (type == UnitType::Soldier && grade == 0)) return false;
    const std::string key = PrefsContainer::UnitShowedAsNewKey(type, grade);
    if (PrefsContainer::GetInt(key) != 0) return false;
    engine::prefs().setInt(key, 1);
    // The new-unit panel itself belongs to the interface root.
    if (IMergeUI* ui = _uiRoot.get()) ui->ShowNewUnitPanel(type, grade);
    PlaySound(AudioType::UI_NewUnitPanel, false);
    return true;
}

// The last squad cannot be sold: with two on the board one may go, and then the answer is false.
// The blocking flag refuses a sale whatever the count.
bool Merger::IsCanDestroyUnit() const {
    if (_isBlockedDestroying) return false;
    int squads = 0;
    for (const auto& handle : _cells)
        if (const Cell* cell = handle.get(); cell && cell->HasUnit()) ++squads;
    return squads > 1;
}

void Merger::DestroyUnitOnCell(Cell& cell) {
    PlaySound(AudioType::Destroying_Unit, true);
    // The refund and the board without the squad are saved whole or not at all.
    auto sale = engine::prefs().transaction();
    // Emptied before the board is saved below; otherwise the save would keep the squad together
    // with its refund.
    cell.DestroyUnit();
    _vibrationSystem->VibrateControl(STRONG_VIBRATION, STRONG_VIBRATION);
    _moneySystem->AddMoney(_costGradesCalculationSystem->GetDestroyingUnitCost());
    SaveCellsConfiguration();
    sale.commit();
}

void Merger::CreateDestroyEffect(const glm::vec3& position) {
    if (_destroyedEffect) PlaceEffect(*_destroyedEffect, position, std::nullopt, nullptr);
}

void Merger::CreateMergeEffect(const glm::vec3& position) {
    if (_mergedEffect) PlaceEffect(*_mergedEffect, position, std::nullopt, nullptr);
}

void Merger::PlaySound(AudioType type, bool layered) {
    if (_audioSystem) _audioSystem->PlaySound(type, layered);
}

void Merger::RefreshPrices() {
    if (IMergeUI* ui = _uiRoot.get()) ui->UpdateMoneyTextValues(_moneySystem->CurrentMoney());
}

ENGINE_REGISTER(Merger)

}  // namespace game
