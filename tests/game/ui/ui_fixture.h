#pragma once
// The shipped interface-root template loaded through the content library and
// initialised with real progress systems over a fresh preference store, and
// a board of plain cells the cells mediator reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/merge/merger.h"
#include "game/merge/ui_cells_mediator_system.h"
#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/money_system.h"
#include "game/types/units_container.h"
#include "game/ui/merge_panel.h"
#include "game/ui/new_unit_panel.h"
#include "game/ui/ui_root.h"
#include "tests/support/fixture_helpers.h"
#include "tests/support/temp_prefs.h"

namespace game::testing {

using testsupport::ContentRoot;
using testsupport::GetField;
using testsupport::SetField;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A board of `cells` cells; the first `open` are unlocked and the first
    // `occupied` of those hold a squad.
    void BuildBoard(int cells, int open, int occupied);
    // Instantiates the shipped template and runs UIRoot::Init; `addSystems`
    // may hand the panels more of the game's systems first.
    void BuildRoot(const std::function<void(UISystems&)>& addSystems = {});
    void RunFrames(int count, float delta = 0.02f);

    engine::Object& Find(const std::string& path) const;
    template <class T>
    T& Get(const std::string& path) const {
        T* component = Find(path).getComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }

    std::unique_ptr<testsupport::TempPrefs> prefs_;
    std::shared_ptr<UnitsContainer> catalogue;
    std::unique_ptr<MoneySystem> money;
    std::unique_ptr<CostGradesCalculationSystem> prices;
    std::unique_ptr<UICellsMediatorSystem> cells;
    // After the systems, so the level's panels go first and unsubscribe from
    // systems that still exist, as in the game, where systems live for the run.
    engine::Engine engine_;
    engine::ContentLibrary* library = nullptr;
    Merger* board = nullptr;
    UIRoot* root = nullptr;
    MergePanel* merge = nullptr;
    NewUnitPanel* newUnit = nullptr;
    std::vector<LevelLoadType> loads;  // what the panels asked the flow to load
};

}  // namespace game::testing
