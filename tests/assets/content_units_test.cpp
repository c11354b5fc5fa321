// The shipped game content: the unit catalogue and its squads (every type and
// grade present, bodies within the triangle budget, each grade stronger than
// the one before, a badge telling the grade, a spinning rotor) and the level
// scenes of the build list (camera rig, a 16-cell field, the enemy container).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "game/camera/camera_movement.h"
#include "game/merge/cell.h"
#include "game/merge/merger.h"
#include "game/merge/unit_container.h"
#include "game/merge/world_label.h"
#include "game/types/units_container.h"

namespace {

// The limit applies to each body, not to the whole squad.
constexpr int kMaxBodyTriangles = 300;
constexpr int kMinGrades = 10;

// Without the variable the path is relative, so the tests must then be run from the directory that
// holds content.
std::filesystem::path contentDir() {
    const char* source = std::getenv("IRONMARCH_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

// SetUp replaces the issue handler before loading the catalogue, so any issue from then on fails
// the running test. If the catalogue is missing, the fatal assertion in SetUp keeps the test body
// from running, and the tests can use the pointer unchecked.
class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override {
        library.setIssueHandler([](const engine::ContentIssue& issue) { ADD_FAILURE() << issue.text(); });
        catalogue = library.loadRecord<game::UnitsContainer>("units/units.json");
        ASSERT_NE(catalogue, nullptr);
    }

    engine::Engine engine;
    // Members are initialised in the order they are declared, so this line has to stay below
    // engine, which it passes to installContent.
    engine::ContentLibrary& library = engine::installContent(engine, contentDir());
    std::shared_ptr<game::UnitsContainer> catalogue;
};

// Sums over the whole subtree, so a mesh used by two renderers counts twice.
int triangles(engine::Object& body) {
    int count = 0;
    for (engine::MeshRenderer* r : body.getComponentsInChildren<engine::MeshRenderer>())
        count += static_cast<int>(r->mesh()->triangleCount());
    return count;
}

std::vector<game::UnitController*> bodiesOf(engine::Object& squad) {
    return squad.getComponentsInChildren<game::UnitController>();
}

// The list gives the expected order of the catalogue as well as its contents, since entry t must
// have type t.
TEST_F(ShippedContent, EveryTypeHasTenGradesOfWellFormedSquads) {
    const std::vector<game::UnitType> types = {game::UnitType::Soldier, game::UnitType::Sniper,
                                               game::UnitType::Artillery, game::UnitType::Tank,
                                               game::UnitType::Helicopter};
    // A fatal check, because the loop below indexes Units by the position in types.
    ASSERT_EQ(catalogue->Units.size(), types.size());
    for (std::size_t t = 0; t < types.size(); ++t) {
        const game::UnitType type = types[t];
        EXPECT_EQ(catalogue->Units[t].Type, type);
        const int grades = catalogue->GetMaxGradesForUnitType(type);
        EXPECT_GE(grades, kMinGrades);
        // The set starts empty for each type, so two types may share a name but two grades of one
        // type may not.
        std::set<std::string> names;
        for (int g = 0; g < grades; ++g) {
            SCOPED_TRACE("type " + std::to_string(t) + " grade " + std::to_string(g));
            const engine::Prefab* prefab = catalogue->GetUnitByTypeAndGrade(type, g);
            ASSERT_NE(prefab, nullptr);
            engine::Object* squad = engine.instantiate(prefab->root());
            auto* container = squad->getComponent<game::UnitContainer>();
            ASSERT_NE(container, nullptr);
            // The type and grade stored in the prefab are checked before Init, which is handed the
            // same values and could otherwise hide a wrong one.
            EXPECT_EQ(container->Type, type);
            EXPECT_EQ(container->Grade, g);
            container->Init(type, g, nullptr);
            EXPECT_FALSE(container->GetAllUnits().empty());
            for (game::UnitController* body : container->GetAllUnits())
                EXPECT_LE(triangles(body->object()), kMaxBodyTriangles) << body->object().path();
            // The badge reads the grade, counted from 1.
            auto* mark = squad->getComponentInChildren<game::GradesStarsCanvas>();
            ASSERT_NE(mark, nullptr);
            auto* number = mark->object().getComponentInChildren<game::WorldLabel>();
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->Text(), std::to_string(g + 1));
            // insert reports false in second when the name is already in the set.
            EXPECT_TRUE(names.insert(catalogue->GetUnitName(type, g)).second) << "names repeat within a type";
            engine.destroy(squad);
        }
    }
}

// A squad is visibly stronger than the one below it: more bodies, or the same
// number of bigger ones, in another colour and, past five grades, another badge.
TEST_F(ShippedContent, EachGradeLooksStrongerThanTheOneBelow) {
    // Each grade is compared with the one before it. The starting values let grade 0 through: it
    // has at least one body, so its count differs from 0 and the scale check is skipped, and its
    // materials only have to differ from an empty set.
    for (const auto& unit : catalogue->Units) {
        std::size_t lastCount = 0;
        float lastScale = 0.f;
        std::set<const engine::Material*> lastMaterials;
        engine::Color lastBadge;
        for (int g = 0; g < static_cast<int>(unit.Grades.size()); ++g) {
            SCOPED_TRACE("type " + std::to_string(static_cast<int>(unit.Type)) + " grade " + std::to_string(g));
            engine::Object* squad = engine.instantiate(unit.Grades[g].UnitPrefab->root());
            const auto bodies = bodiesOf(*squad);
            ASSERT_FALSE(bodies.empty());
            // The first body's x scale stands for the whole squad, so the check does not see other
            // bodies or other axes.
            const float scale = bodies.front()->transform().localScale().x;
            EXPECT_GE(bodies.size(), lastCount);
            // Size has to grow only when the count stays the same: going from three bodies to four
            // may come with smaller ones, but three followed by three needs a larger scale.
            if (bodies.size() == lastCount) {
                EXPECT_GT(scale, lastScale);
            }
            // The grade's colour: the body's set of materials changes.
            std::set<const engine::Material*> materials;
            // Materials are compared by pointer, so what counts is a different set of material
            // objects, not their colour values. One changed material is enough.
            for (engine::MeshRenderer* r : bodies.front()->object().getComponentsInChildren<engine::MeshRenderer>())
                materials.insert(r->material.get());
            EXPECT_NE(materials, lastMaterials);
            const engine::Color badge = squad->getComponentInChildren<game::GradesStarsCanvas>()
                                            ->object()
                                            .findChild("Badge/Disc")
                                            ->getComponent<engine::PictureRenderer>()
                                            ->tint;
            // Badge colours hold for blocks of five grades: 1 to 4 must match grade 0, grade 5
            // must differ from grade 4, and 6 to 9 must match grade 5. Grade 0 has nothing below
            // it and is not checked. Only neighbouring blocks are compared, so a colour may return
            // later.
            if (g % 5 != 0) {
                EXPECT_EQ(badge, lastBadge);
            } else if (g > 0) {
                EXPECT_NE(badge, lastBadge);
            }
            lastCount = bodies.size();
            lastScale = scale;
            lastMaterials = materials;
            lastBadge = badge;
            engine.destroy(squad);
        }
    }
}

TEST_F(ShippedContent, TheHelicopterRotorSpins) {
    // The module is added before the squad is created and before any frame runs, so the frames
    // below can drive the rotor's animation.
    engine.addModule(std::make_unique<engine::AnimatorSystem>());
    engine::Object* squad = engine.instantiate(catalogue->GetUnitByTypeAndGrade(game::UnitType::Helicopter, 0)->root());
    engine::Object* rotor = squad->findChild("Bodies/Body0/Rotor");
    ASSERT_NE(rotor, nullptr);
    std::set<int> headings;
    // Twelve frames cover 0.2 seconds. Headings are cut to whole degrees and the set drops
    // repeats, so the rotor must show at least six different degrees. Wrapping past a full turn
    // does no harm, as only distinct values count.
    for (int frame = 0; frame < 12; ++frame) {
        engine.runFrame(1.f / 60.f);
        headings.insert(static_cast<int>(rotor->transform().localEulerAngles().y));
    }
    EXPECT_GE(headings.size(), 6u);
}

TEST_F(ShippedContent, EveryLevelHasARigAFieldOfSixteenCellsAndAnEnemyContainer) {
    engine::SceneManager& scenes = engine.scenes();
    ASSERT_GE(scenes.sceneCountInBuild(), 13) << "the level cycle wraps to scene 11";
    EXPECT_EQ(scenes.buildIndexOf("Preloader"), 0);
    // Index 0 is the preloader, which has no rig or field, so the levels start at 1.
    for (int index = 1; index < scenes.sceneCountInBuild(); ++index) {
        SCOPED_TRACE("scene " + std::to_string(index));
        scenes.loadScene(index);
        // One frame runs before the look-ups, so they see the level after its first update.
        engine.runFrame(1.f / 60.f);
        auto* rig = scenes.findObjectOfType<game::CameraMovement>();
        ASSERT_NE(rig, nullptr);
        EXPECT_NE(rig->Camera(), nullptr);
        auto* merger = scenes.findObjectOfType<game::Merger>();
        ASSERT_NE(merger, nullptr);
        const std::vector<game::Cell*> cells = merger->GetCellsArray();
        // The size is checked fatally because cells 0 and 3 are indexed below. A fatal failure
        // ends the whole test, so later scenes are then not visited.
        ASSERT_EQ(cells.size(), 16u);
        for (game::Cell* cell : cells) ASSERT_NE(cell, nullptr);
        EXPECT_EQ(merger->RowCount(), 4);
        // The first field puts its two squads on cells 0 and 3.
        EXPECT_FALSE(cells[0]->IsLocked());
        EXPECT_FALSE(cells[3]->IsLocked());
        EXPECT_NE(scenes.findWithTag("EnemiesContainer"), nullptr);
    }
}

}  // namespace
