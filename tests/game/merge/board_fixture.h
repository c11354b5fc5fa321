#pragma once
// A board built in code: an engine, a preference store in a fresh directory,
// a catalogue of every unit type with plain squad templates, a field of
// cells in rows, the progress systems and an interface that records what the
// field asks of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/prefab.h"
#include "engine/platform/prefs/prefs_store.h"
#include "engine/render/picture_renderer.h"
#include "game/feedback/vibration_system.h"
#include "game/merge/merger.h"
#include "game/merge/units_factory.h"
#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/money_system.h"
#include "game/progress/units_saving_system.h"
#include "tests/support/fixture_helpers.h"
#include "tests/support/temp_prefs.h"

namespace game::testing {

using testsupport::ContentRoot;
using testsupport::GetField;
using testsupport::SetField;

// The merge panel and new-unit panel as the field sees them.
class RecordingUI : public IMergeUI {
    ENGINE_REFLECTED(RecordingUI)
public:
    static void describe(engine::Fields<RecordingUI>&) {}
    void UpdateMoneyTextValues(int currentMoney) override { priceRefreshes.push_back(currentMoney); }
    void ShowNewUnitPanel(UnitType type, int grade) override { newUnitPanels.push_back({type, grade}); }

    std::vector<int> priceRefreshes;
    std::vector<NewUnitData> newUnitPanels;
};

// A squad template: a UnitContainer root, a star row and `bodies` unit
// bodies, of which `inactiveBodies` more are switched off.
std::unique_ptr<engine::Object> MakeSquadTemplate(const std::string& name, int bodies, int inactiveBodies = 0);

// A field object with `cellCount` cells in rows of `rowCount`, made in
// `scene`; the cells listed in `unlocked` are open as authored.
Merger* MakeField(engine::Scene& scene, int cellCount, int rowCount, const std::vector<int>& unlocked);

// Every unit type with `grades` grades.
std::shared_ptr<UnitsContainer> MakeCatalogue(int grades = 6);

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The interface and a field (see MakeField) in the active scene.
    Merger& BuildField(int cellCount, int rowCount, const std::vector<int>& unlocked);
    // A new units saving system over the store, like a new run.
    void RestartSaving();
    // Init with every collaborator; the battle entry records the squads.
    void InitField(Merger& merger);

    void RunFrames(int count, float delta = 0.02f);
    Cell& CellAt(int index) { return *merger->GetCellsArray().at(static_cast<std::size_t>(index)); }
    engine::Object& TileOf(int index);
    // Places a squad on a cell directly, as a fixture.
    UnitContainer* Place(int index, UnitType type, int grade);

    engine::Engine engine_;
    std::unique_ptr<testsupport::TempPrefs> prefs_;
    std::shared_ptr<UnitsContainer> catalogue;
    std::unique_ptr<MoneySystem> money;
    std::unique_ptr<CostGradesCalculationSystem> prices;
    std::unique_ptr<UnitsSavingSystem> saving;
    std::unique_ptr<VibrationSystem> vibration;
    std::unique_ptr<UnitsFactory> factory;
    RecordingUI* ui = nullptr;
    Merger* merger = nullptr;
    std::vector<UnitContainerList> battles;
    int unitsAdded = 0;
};

}  // namespace game::testing
