/*
 * Builds the shipped interface for a test in stages that depend on each other. SetUp creates the
 * preference store, then the unit catalogue and the progress systems. BuildBoard fills a board and
 * gives it to the cells mediator, and BuildRoot instantiates the interface template and passes the
 * systems to it as plain pointers, so the fixture stays their owner. Load requests from the panels
 * end up in `loads` and load nothing.
 */
#include "ui_fixture.h"

#include <cstdlib>

#include "engine/platform/prefs/prefs_store.h"
#include "game/merge/cell.h"
#include "game/merge/unit_container.h"
#include "tests/support/fixture_helpers.h"

namespace game::testing {

void UiTest::SetUp() {
    prefs_ = std::make_unique<testsupport::TempPrefs>("game_ui_test");
    library = &engine::installContent(engine_, ContentRoot());
    catalogue = library->loadRecord<UnitsContainer>("units/units.json");
    ASSERT_NE(catalogue, nullptr);
    money = std::make_unique<MoneySystem>();
    prices = std::make_unique<CostGradesCalculationSystem>();
    cells = std::make_unique<UICellsMediatorSystem>();
}

void UiTest::TearDown() { prefs_.reset(); }

void UiTest::BuildBoard(int cellCount, int open, int occupied) {
    engine::Scene& scene = engine_.scenes().activeScene();
    engine::Object* field = scene.createObject("Field");
    std::vector<engine::Handle<Cell>> list;
    for (int i = 0; i < cellCount; ++i) {
        engine::Object* cellObject = field->createChild("Cell" + std::to_string(i));
        auto* cell = cellObject->addComponent<Cell>();
        // With 4 cells and `open` 2, cells 0 and 1 are unlocked and cells 2 and 3 are locked.
        SetField(*cell, "IsLocked", i >= open);
        if (i < occupied) cell->UnitContainer = cellObject->createChild("Squad")->addComponent<UnitContainer>();
        list.emplace_back(cell);
    }
    board = field->addComponent<Merger>();
    SetField(*board, "_cells", list);
    cells->Init(board);
}

void UiTest::BuildRoot(const std::function<void(UISystems&)>& addSystems) {
    const auto prefab = library->loadTemplate("ui/ui_root.json");
    ASSERT_NE(prefab, nullptr);
    engine::Object* object = engine_.instantiate(prefab->root());
    root = object->getComponent<UIRoot>();
    ASSERT_NE(root, nullptr);
    UISystems systems;
    systems.moneySystem = money.get();
    systems.unitsContainer = catalogue;
    systems.costGradesCalculationSystem = prices.get();
    systems.uiCellsMediatorSystem = cells.get();
    systems.loadLevel = [this](LevelLoadType type) { loads.push_back(type); };
    // Runs after the defaults are filled in and before Init, so a test can add to them or replace
    // them.
    if (addSystems) addSystems(systems);
    root->Init(systems);
    merge = &root->GetPanel<MergePanel>();
    newUnit = &root->GetPanel<NewUnitPanel>();
    // The price system takes the root itself, so it can only be initialised once the root exists.
    prices->Init(root, money.get());
    EXPECT_EQ(library->issueCount(), 0u);
}

void UiTest::RunFrames(int count, float delta) {
    for (int i = 0; i < count; ++i) engine_.runFrame(delta);
}

engine::Object& UiTest::Find(const std::string& path) const {
    engine::Object* found = root->object().findChild(path);
    EXPECT_NE(found, nullptr) << path;
    // A reference has to be returned even after the failed check, so a wrong path falls back to
    // the root object.
    return found ? *found : root->object();
}

}  // namespace game::testing
