/*
 * Builds the world that the board tests run in, from code and without content files. SetUp opens a
 * fresh store and then makes the catalogue, the progress systems and the factory on top of it. A
 * test then calls BuildField, which makes the interface and the field in the active scene, and
 * after it InitField, which connects the field to the systems; Place and TileOf also need the
 * field to exist. The catalogue is shared, not copied, so a test that edits it changes what the
 * factory and the saving system see. What the field reports comes back through the recording
 * interface, the battle list and the counter of added units.
 */
#include "board_fixture.h"

#include <algorithm>

#include "game/battle/default_unit.h"
#include "game/merge/grades_stars_canvas.h"
#include "game/merge/unit_container.h"

namespace game::testing {

// Registered here and not in the header, so that the test files which include the header do not
// each repeat it.
ENGINE_REGISTER(RecordingUI)

std::unique_ptr<engine::Object> MakeSquadTemplate(const std::string& name, int bodies, int inactiveBodies) {
    auto root = std::make_unique<engine::Object>(name);
    root->addComponent<UnitContainer>();
    engine::Object* stars = root->createChild("Stars");
    stars->addComponent<GradesStarsCanvas>();
    // The switched-off bodies come last: 3 bodies with 1 inactive give Body0 to Body3, with Body3
    // off.
    for (int i = 0; i < bodies + inactiveBodies; ++i) {
        engine::Object* body = root->createChild("Body" + std::to_string(i));
        body->addComponent<DefaultUnit>();
        if (i >= bodies) body->setActive(false);
    }
    return root;
}

std::shared_ptr<UnitsContainer> MakeCatalogue(int grades) {
    auto catalogue = std::make_shared<UnitsContainer>();
    // The argument only selects the enum. The entries follow the order of its names, and tests
    // pick types by position, such as index 1 for Sniper and 3 for Tank.
    for (const auto& [type, name] : enumNames(UnitType{})) {
        UnitsContainer::UnitData unit;
        unit.Type = type;
        for (int g = 0; g < grades; ++g) {
            // Names join type and grade, such as "Sniper3", so a test can tell from a name which
            // entry a lookup found.
            const std::string id = std::string(name) + std::to_string(g);
            UnitsContainer::UnitGradeData grade;
            grade.UnitPrefab = std::make_shared<engine::Prefab>("templates/" + id + ".json", MakeSquadTemplate(id, 3));
            grade.BigIcon = id + "_big";
            grade.CroppedIcon = id + "_small";
            grade.UnitName = id;
            unit.Grades.push_back(std::move(grade));
        }
        catalogue->Units.push_back(std::move(unit));
    }
    return catalogue;
}

void BoardTest::SetUp() {
    // The store comes first, since the systems below read their saved values from it. The
    // catalogue has to exist before RestartSaving and the factory, which both take it.
    prefs_ = std::make_unique<testsupport::TempPrefs>("board_test");
    catalogue = MakeCatalogue();
    money = std::make_unique<MoneySystem>();
    prices = std::make_unique<CostGradesCalculationSystem>();
    vibration = std::make_unique<VibrationSystem>();
    RestartSaving();
    factory = std::make_unique<UnitsFactory>(catalogue, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             vibration.get());
}

// Runs before the members are destroyed, so the store is gone by the time the systems and the
// engine are.
void BoardTest::TearDown() { prefs_.reset(); }

void BoardTest::RestartSaving() {
    // The callback holds its own pointer, so the catalogue lives as long as the saving system that
    // asks it.
    std::shared_ptr<const UnitsContainer> lookup = catalogue;
    // The old system is dropped with all it held in memory, so what the new one reports must come
    // from the store.
    saving = std::make_unique<UnitsSavingSystem>(
        [lookup](UnitType type, int grade) { return lookup->HasUnit(type, grade); });
}

Merger* MakeField(engine::Scene& scene, int cellCount, int rowCount, const std::vector<int>& unlocked) {
    engine::Object* field = scene.createObject("Field");
    std::vector<engine::Handle<Cell>> cells;
    for (int i = 0; i < cellCount; ++i) {
        engine::Object* cellObject = field->createChild("Cell" + std::to_string(i));
        // `rowCount` is the number of cells in a row, not of rows: with 4, cell 5 stands at x 1, z
        // 1.
        cellObject->transform().setPosition({float(i % rowCount), 0.f, float(i / rowCount)});
        engine::Object* point = cellObject->createChild("UnitPoint");
        engine::Object* tile = cellObject->createChild("Tile");
        auto* renderer = tile->addComponent<engine::PictureRenderer>();
        renderer->picture = "tile";
        auto* cell = cellObject->addComponent<Cell>();
        // A cell is locked unless its index is in the list, so an empty list locks the whole
        // field.
        SetField(*cell, "IsLocked", std::find(unlocked.begin(), unlocked.end(), i) == unlocked.end());
        SetField(*cell, "_unitPoint", engine::Handle<engine::Object>(point));
        SetField(*cell, "_lockedSprite", std::string("locked"));
        SetField(*cell, "_renderer", engine::Handle<engine::PictureRenderer>(renderer));
        cells.emplace_back(cell);
    }
    auto* merger = field->addComponent<Merger>();
    SetField(*merger, "_cells", cells);
    SetField(*merger, "_rowCount", rowCount);
    return merger;
}

Merger& BoardTest::BuildField(int cellCount, int rowCount, const std::vector<int>& unlocked) {
    engine::Scene& scene = engine_.scenes().activeScene();
    ui = scene.createObject("UIRoot")->addComponent<RecordingUI>();
    merger = MakeField(scene, cellCount, rowCount, unlocked);
    // Counts from here on; squads added before the subscription are not seen.
    merger->OnUnitAdded.subscribe([this] { ++unitsAdded; });
    return *merger;
}

void BoardTest::InitField(Merger& field) {
    // As the level wiring does: the price system redraws the panel after purchases.
    prices->Init(ui, money.get());
    // Collaborators these tests do not use are null. Starting a battle only moves the squads into
    // `battles`, so a test can check who would fight without running a battle.
    field.Init(
        ui, factory.get(), catalogue, nullptr, money.get(), prices.get(), saving.get(), vibration.get(),
        [this](UnitContainerList squads) { battles.push_back(std::move(squads)); }, nullptr);
}

void BoardTest::RunFrames(int count, float delta) {
    for (int i = 0; i < count; ++i) engine_.runFrame(delta);
}

engine::Object& BoardTest::TileOf(int index) { return *CellAt(index).object().findChild("Tile"); }

// Bypasses purchase and payment. The type and grade must be in the catalogue, because the factory
// returns null for others and there would be nothing to place.
UnitContainer* BoardTest::Place(int index, UnitType type, int grade) {
    UnitContainer* unit = factory->CreateUnit(type, grade);
    CellAt(index).AddUnit(unit, false);
    return unit;
}

}  // namespace game::testing
