// Dragging on the board through the real camera, physics and input path:
// scripted presses and drags over a field with colliders, a drag surface,
// drag borders and a destroy place.
#include <cmath>

#include "board_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input/input.h"
#include "engine/platform/input/input_script.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/merge/board_script_commands.h"
#include "game/merge/destroy_unit_state.h"
#include "game/merge/merge_dragging_state.h"
#include "game/merge/merging_idle_state.h"
#include "game/merge/merging_state_machine.h"
#include "game/merge/units_merging_state.h"
#include "game/merge/world_label.h"
#include "game/progress/prefs_container.h"

namespace game::testing {

// Ticks the field every frame, as the board phase of the game flow does.
class FieldTicker : public engine::Component {
    ENGINE_REFLECTED(FieldTicker)
public:
    static void describe(engine::Fields<FieldTicker>&) {}
    // Set after the component has been added. A handle and not a plain pointer, so that update can
    // skip the tick when there is no field to reach.
    engine::Handle<Merger> field;

protected:
    void update() override {
        if (Merger* m = field.get()) m->Tick();
    }
};
ENGINE_REGISTER(FieldTicker)

namespace {

constexpr int CELLS = 8;
// The field casts two kinds of ray, told apart by layer: one finds cells and the destroy place,
// the other finds only the drag surface. That this number equals CELLS is a coincidence.
constexpr int CELLS_LAYER = 8;
constexpr int DESTROY_LAYER = 9;
constexpr int SURFACE_LAYER = 10;
constexpr float FRAME = 1.f / 60.f;
// Given to the field in SetUp and used for the waiting times of the merge test, so the two stay in
// step.
constexpr float MERGE_DURATION = 0.5f;
// In front of row 0: its box covers z -2 to -1, while the cells of row 0 end at z -0.45, so the
// two never overlap.
const glm::vec3 DESTROY_PLACE_POSITION(1.5f, 0.f, -1.5f);

using ParticleType = ParticlesContainer::ParticleType;

// A bare object is enough, because the tests only count the copies in the scene by their name.
std::shared_ptr<const engine::Prefab> Effect(const std::string& name) {
    return std::make_shared<engine::Prefab>("effects/" + name + ".json", std::make_unique<engine::Object>(name));
}

// An effect whose particles leave at once, so where they start shows where the copy stood on entering the scene.
std::shared_ptr<const engine::Prefab> Burst(const std::string& name) {
    auto root = std::make_unique<engine::Object>(name);
    auto* particles = root->addComponent<engine::ParticleSystem>();
    particles->burst = 8;
    // Without speed the particles stay where they were born, so their later position still tells
    // where they started.
    particles->startSpeed = {0.f, 0.f};
    return std::make_shared<engine::Prefab>("effects/" + name + ".json", std::move(root));
}

engine::Object* Collider(engine::Object& object, int layer, glm::vec3 size, bool trigger) {
    // The layer belongs to the object and decides which of the field's two ray masks can hit this
    // box.
    object.setLayer(layer);
    auto* box = object.addComponent<engine::BoxCollider>();
    box->setSize(size);
    box->setTrigger(trigger);
    return &object;
}

// Two rows of four cells one unit apart (row 0 at z 0, row 1 at z 1), cells
// 0..5 open; the destroy place lies in front of the board; a camera looks
// down on it all.
class DragBoardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine_.addModule(std::make_unique<engine::PhysicsWorld>());
        BuildField(CELLS, 4, {0, 1, 2, 3, 4, 5});
        engine::Scene& scene = engine_.scenes().activeScene();
        // Boxes 0.9 wide on a spacing of 1 leave a gap of 0.1, so neighbouring cells do not touch.
        for (int i = 0; i < CELLS; ++i) Collider(CellAt(i).object(), CELLS_LAYER, {0.9f, 0.2f, 0.9f}, false);

        engine::Object* surface = scene.createObject("DragSurface");
        // A dragged squad follows the point where the ray meets this thin plane, so it hangs at
        // about 0.5. The merge test relies on that when it expects a height above 0.3.
        surface->transform().setPosition({0.f, 0.5f, 0.f});
        Collider(*surface, SURFACE_LAYER, {40.f, 0.02f, 40.f}, true);
        engine::Object* borders = scene.createObject("DragBorders");
        // A width of 5 around x 1.5 gives borders from x -1 to 4, and a depth of 5 gives z -2.5 to
        // 2.5. The destroy place at z -1.5 has to lie inside, or a squad could not be carried to
        // it.
        borders->transform().setPosition({1.5f, 0.5f, 0.f});
        Collider(*borders, 0, {5.f, 2.f, 5.f}, true);
        engine::Object* placeObject = scene.createObject("DestroyingPlace");
        placeObject->transform().setPosition(DESTROY_PLACE_POSITION);
        Collider(*placeObject, DESTROY_LAYER, {1.f, 0.2f, 1.f}, false);
        place = placeObject->addComponent<DestroyingPlace>();
        engine::Object* refund = placeObject->createChild("Refund");
        refund->addComponent<engine::PictureRenderer>();
        refundLabel = refund->addComponent<WorldLabel>();
        SetField(*place, "_refundLabel", engine::Handle<WorldLabel>(refundLabel));

        engine::Object* cameraObject = scene.createObject("Camera");
        // Centred on the four columns, which stand at x 0 to 3.
        cameraObject->transform().setPosition({1.5f, 7.f, -4.5f});
        cameraObject->transform().lookAt({1.5f, 0.f, 0.f});
        cameraObject->addComponent<engine::Camera>();

        // The borders are on layer 0, which is in neither mask, so they limit a drag without ever
        // being hit by its rays.
        SetField(*merger, "_raycastMask", int(engine::layerBit(CELLS_LAYER) | engine::layerBit(DESTROY_LAYER)));
        SetField(*merger, "_dragRaycastingMap", int(engine::layerBit(SURFACE_LAYER)));
        SetField(*merger, "_dragBorders",
                 engine::Handle<engine::BoxCollider>(borders->getComponent<engine::BoxCollider>()));
        SetField(*merger, "_destroyingPlace", engine::Handle<DestroyingPlace>(place));
        SetField(*merger, "_mergingAnimationDuration", MERGE_DURATION);
        SetField(*merger, "_currentUsingUnitParticle", Effect("DraggedHint"));
        SetField(*merger, "_unitCanBeMerged", Effect("PartnerHint"));
        SetField(*merger, "_unitsCanBeMerged", Effect("PairHint"));
        // The one effect with real particles, since the merge test checks where they appear.
        SetField(*merger, "_mergedEffect", Burst("MergeBurst"));
        SetField(*merger, "_destroyedEffect", Effect("DestroyBurst"));
        scene.createObject("Ticker")->addComponent<FieldTicker>()->field = merger;

        // Three counters, because the field reports the start of a drag, its end and a merge
        // separately, and not every drag that starts also reports an end.
        merger->OnUnitsStartDragged.subscribe([this] { ++started; });
        merger->OnUnitsStoppedDragged.subscribe([this] { ++stopped; });
        merger->OnUnitsMerged.subscribe([this] { ++merged; });
    }

    // Starts the field (a new game: soldiers of grade 0 on cells 0 and 3) and
    // the script, fed through the input as a run of the program does.
    void Start(const std::string& script) {
        // The squads are on their cells before the script is made, so its first command already
        // finds a complete board.
        InitField(*merger);
        auto input = std::make_unique<engine::Input>();
        // The script keeps a reference to the input. Handing the input to the engine further down
        // moves only the owning pointer, not the object, so the reference stays valid.
        auto* runner = engine_.addModule(std::make_unique<engine::InputScript>(
            *input, engine::parseInputScript(script, "test.script"), "test.script"));
        // Has to come before validate, because the drag commands of the scripts are added here.
        AddBoardScriptCommands(*runner, *input);
        runner->validate();
        engine_.addModule(std::move(input));
        scriptRunner = runner;
    }
    // Runs frames until the script clock reaches `seconds`.
    void RunUntil(double seconds) {
        while (scriptRunner->elapsed() < seconds - 1e-6) engine_.runFrame(FRAME);
    }
    template <class State>
    bool In() const {
        // False both when the field has no such state machine and when the machine is in another
        // state.
        const auto* machine = dynamic_cast<const MergingStateMachine*>(interaction());
        return machine && dynamic_cast<const State*>(machine->CurrentState());
    }
    const IBoardInteraction* interaction() const { return merger->BoardInteraction(); }
    // Null when the cell is empty.
    UnitContainer* UnitOn(int cell) { return CellAt(cell).UnitContainer.get(); }
    int CountRoots(const std::string& name) {
        int n = 0;
        for (const auto& root : engine_.scenes().activeScene().roots())
            n += root->name() == name && !root->isDestroying();
        return n;
    }
    // The stored text as it is, so that a test can compare it before and after without reading its
    // format.
    std::string SavedField() { return engine::prefs().getString(PrefsContainer::CELLS_CONFIGURATION_DATA); }

    // Null until Start has run, so RunUntil may only be called after it.
    engine::InputScript* scriptRunner = nullptr;
    DestroyingPlace* place = nullptr;
    WorldLabel* refundLabel = nullptr;
    int started = 0, stopped = 0, merged = 0;
};

// Compares each axis on its own: every difference must be below `eps`, not the distance as a
// whole.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps)));
}

// The release of a drag that starts at `start` and lasts `seconds`, plus
// two frames so the release frame has surely run.
double AfterRelease(double start, double seconds) { return start + seconds + 2 * FRAME; }

TEST_F(DragBoardTest, MergeOfTwoSoldiersEndsInOneOfTheNextGradeOnTheTargetAndIsSaved) {
    Start("at 0.5 drag-cell 0 3 0.3\n");
    // Halfway through the drag, which lasts from 0.5 to 0.8 s.
    RunUntil(0.65);
    EXPECT_TRUE(In<MergeDraggingState>());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(CountRoots("DraggedHint"), 1);
    EXPECT_EQ(CountRoots("PartnerHint"), 1) << "the equal squad on cell 3 is marked";
    EXPECT_GT(UnitOn(0)->transform().position().y, 0.3f) << "lifted while dragged";

    // 0.5 + 0.3 s and two frames of 1/60 s, about 0.833 s.
    const double released = AfterRelease(0.5, 0.3);
    RunUntil(released);
    EXPECT_TRUE(In<UnitsMergingState>());
    // Both events are raised at the release, before the animation ends, so a listener to
    // OnUnitsMerged does not yet find the new grade on the board.
    EXPECT_EQ(merged, 1);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(CountRoots("DraggedHint") + CountRoots("PartnerHint"), 0);
    ui->OnStartBattleButtonPressed.raise();
    EXPECT_TRUE(battles.empty()) << "the battle button is ignored during a merge";
    EXPECT_FALSE(merger->IsCanStartGame());

    // 0.45 s into an animation of 0.5 s: the target cell still holds the old soldier.
    RunUntil(released + MERGE_DURATION * 0.9);
    ASSERT_NE(UnitOn(3), nullptr);
    EXPECT_EQ(UnitOn(3)->Grade, 0) << "still animating";
    // The animation ended about 0.15 s earlier, which leaves room for the frames around it.
    RunUntil(released + MERGE_DURATION * 1.1 + 0.1);
    EXPECT_TRUE(In<MergingIdleState>());
    EXPECT_EQ(UnitOn(0), nullptr);
    ASSERT_NE(UnitOn(3), nullptr);
    EXPECT_EQ(UnitOn(3)->Type, UnitType::Soldier);
    EXPECT_EQ(UnitOn(3)->Grade, 1);
    EXPECT_EQ(CountRoots("MergeBurst"), 1);
    for (const auto& root : engine_.scenes().activeScene().roots())
        if (root->name() == "MergeBurst") {
            const auto& particles = root->getComponent<engine::ParticleSystem>()->particles();
            // Without this the loop below would pass when there are no particles at all.
            EXPECT_FALSE(particles.empty());
            // Only x and z are compared, as height does not matter here. Cell 3 is at x 3, so a
            // burst from the origin would be 3 away, far over the limit of 0.5, which is half the
            // cell spacing.
            for (const engine::Particle& particle : particles)
                EXPECT_LT(glm::distance(glm::vec2(particle.position.x, particle.position.z),
                                        glm::vec2(UnitOn(3)->transform().position().x, UnitOn(3)->transform().position().z)),
                          0.5f)
                    << "the burst leaves from the merged squad, not from where the template stood";
        }

    // A new saving system has to read the store, so this shows that the merge was saved and not
    // only kept in memory.
    RestartSaving();
    const auto& saved = saving->GetCellsConfigurationData();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->at(0).IsHaveUnit);
    EXPECT_TRUE(saved->at(3).IsHaveUnit);
    EXPECT_EQ(saved->at(3).UnitGrade, 1);
}

TEST_F(DragBoardTest, UnequalSquadsSwapAtOnceAndTheSwapIsSaved) {
    // Placed before Start, so the tank is already there when the field is set up. The new game
    // still adds its soldiers on cells 0 and 3.
    UnitContainer* tank = Place(5, UnitType::Tank, 1);
    Start("at 0.2 drag-cell 0 5 0.2\n");
    // Stops before the drag begins, to remember which squad is on cell 0. The checks below compare
    // pointers, so the same objects must have changed places, not copies of them.
    RunUntil(0.1);
    UnitContainer* soldier = UnitOn(0);
    RunUntil(AfterRelease(0.2, 0.2));
    EXPECT_TRUE(In<MergingIdleState>());
    EXPECT_EQ(UnitOn(0), tank);
    EXPECT_EQ(UnitOn(5), soldier);
    // Both squads are on their new places as soon as the drag is released; a swap has no glide,
    // unlike a drop on an empty cell.
    EXPECT_TRUE(Near(tank->transform().position(), CellAt(0).GetUnitPosition()));
    EXPECT_TRUE(Near(soldier->transform().position(), CellAt(5).GetUnitPosition()));
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(merged, 0);
    RestartSaving();
    EXPECT_EQ(saving->GetCellsConfigurationData()->at(0).Type, UnitType::Tank);
    EXPECT_EQ(saving->GetCellsConfigurationData()->at(5).Type, UnitType::Soldier);
}

TEST_F(DragBoardTest, DropOnAnEmptyCellMovesTheSquadThereAndGlidesItIn) {
    Start("at 0.2 drag-cell 0 1 0.2\n");
    RunUntil(0.1);
    UnitContainer* soldier = UnitOn(0);
    RunUntil(AfterRelease(0.2, 0.2));
    // The cells change hands at the release, while the squad itself is still on its way. Code that
    // needs the owner of a cell must ask the cell, not look at positions.
    EXPECT_EQ(UnitOn(1), soldier);
    EXPECT_EQ(UnitOn(0), nullptr);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(Near(soldier->transform().position(), CellAt(1).GetUnitPosition())) << "still gliding";
    // By 1.0 s, a little over half a second after the release, the glide has ended.
    RunUntil(1.0);
    EXPECT_TRUE(Near(soldier->transform().position(), CellAt(1).GetUnitPosition()));
    RestartSaving();
    EXPECT_FALSE(saving->GetCellsConfigurationData()->at(0).IsHaveUnit);
    EXPECT_TRUE(saving->GetCellsConfigurationData()->at(1).IsHaveUnit);
}

// `name` becomes the last part of the test's name, so it may hold only letters and digits.
// `script` must drag from 0.2 to 0.4 s, because the test's times are fixed to that.
struct NowhereDrop {
    const char* name;
    const char* script;
};

// Adds the parameter to the board fixture, so each drop gets a fresh engine, store and field.
class DropNowhereTest : public DragBoardTest, public ::testing::WithParamInterface<NowhereDrop> {};

TEST_P(DropNowhereTest, GlidesTheSquadHomeWithoutAnEventOrASave) {
    Start(GetParam().script);
    RunUntil(0.1);
    UnitContainer* soldier = UnitOn(0);
    // Taken after the field's start and before the drag, so anything that start saved is already
    // in it.
    const std::string before = SavedField();
    RunUntil(AfterRelease(0.2, 0.2));
    EXPECT_TRUE(In<MergingIdleState>());
    EXPECT_EQ(started, 1);
    // A drop that changes nothing raises no stop event although the start was raised, so a
    // listener cannot count on the two coming in pairs.
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(UnitOn(0), soldier);
    EXPECT_LE(soldier->transform().position().x, 4.f + 1e-4f) << "held inside the drag borders";
    // This holds for the drop on its own cell as well, since the squad still has to come down from
    // the height of the drag.
    EXPECT_FALSE(Near(soldier->transform().position(), CellAt(0).GetUnitPosition())) << "still on its way home";
    RunUntil(1.2);
    EXPECT_TRUE(Near(soldier->transform().position(), CellAt(0).GetUnitPosition()));
    EXPECT_EQ(SavedField(), before);
}

// Three drops without a usable target: a cell that can be hit but is locked, ground with no cell,
// and the cell the squad came from. The second aims at x 12, and the borders hold the squad at 4.
INSTANTIATE_TEST_SUITE_P(Drops, DropNowhereTest,
                         ::testing::Values(NowhereDrop{"LockedCell", "at 0.2 drag-cell 0 6 0.2\n"},
                                           // Far off the board, past the drag borders (x <= 4).
                                           NowhereDrop{"EmptyGround", "at 0.2 drag-world 0 0 0 12 0 0.5 0.2\n"},
                                           NowhereDrop{"OwnCell", "at 0.2 drag-cell 0 0 0.2\n"}),
                         [](const ::testing::TestParamInfo<NowhereDrop>& info) { return info.param.name; });

TEST_F(DragBoardTest, SellingTakesOneOfTwoSquadsWithItsRefundButNeverTheLast) {
    // The first sale runs from 0.2 to 0.5 s and is finished well before the second starts at 1.5
    // s. By then only the soldier on cell 3 is left.
    Start(
        "at 0.2 drag-cell-destroy 0 0.3\n"
        "at 1.5 drag-cell-destroy 3 0.3\n");
    RunUntil(0.1);
    const int moneyBefore = money->CurrentMoney();
    RunUntil(0.3);
    EXPECT_EQ(refundLabel->Text(), "+65-74") << "what a sale may pay, shown once the place opens";
    RunUntil(AfterRelease(0.2, 0.3));
    EXPECT_TRUE(In<DestroyUnitState>());
    EXPECT_TRUE(place->IsActivated());
    EXPECT_EQ(UnitOn(0), nullptr);
    EXPECT_EQ(CountRoots("DestroyBurst"), 1);
    // The refund is not one fixed amount, so it is checked against both ends of the range on the
    // label, and the amount really paid is kept for the last money check.
    const int refund = money->CurrentMoney() - moneyBefore;
    EXPECT_GE(refund, 65);
    EXPECT_LE(refund, 74);
    RestartSaving();
    EXPECT_FALSE(saving->GetCellsConfigurationData()->at(0).IsHaveUnit);
    // The wait counts from two frames after the release, so with another 0.32 s the 0.3 s of the
    // sale state have surely passed.
    RunUntil(AfterRelease(0.2, 0.3) + 0.32);
    EXPECT_TRUE(In<MergingIdleState>()) << "back at rest 0.3 s later";
    EXPECT_FALSE(place->IsActivated());

    // With one squad left, the same drag must neither open the place nor pay anything.
    UnitContainer* last = UnitOn(3);
    RunUntil(AfterRelease(1.5, 0.3));
    EXPECT_TRUE(In<MergingIdleState>()) << "the last squad glides home";
    EXPECT_EQ(UnitOn(3), last);
    EXPECT_FALSE(place->IsActivated());
    EXPECT_EQ(money->CurrentMoney(), moneyBefore + refund);
    // Neither the finished sale nor the refused one raises the stop event.
    EXPECT_EQ(stopped, 0);
}

TEST_F(DragBoardTest, PairHintAppearsOneSecondAfterEachReturnToIdle) {
    // Dropping the squad on its own cell leaves the board as it was, so the pair is still there
    // and only the timing of the hint is tested.
    Start("at 1.5 drag-cell 0 0 0.1\n");
    RunUntil(0.9);
    EXPECT_EQ(CountRoots("PairHint"), 0);
    // The delay is 1 s, so 0.9 s is just before it and 1.05 s just after. Each of the two soldiers
    // gets its own copy.
    RunUntil(1.05);
    EXPECT_EQ(CountRoots("PairHint"), 2) << "on the soldiers of cells 0 and 3";
    RunUntil(1.55);
    EXPECT_EQ(CountRoots("PairHint"), 0) << "removed when the drag starts";
    // About 1.633 s. The delay starts again from there, so the hint is still missing at 2.53 s and
    // back at 2.68 s.
    const double released = AfterRelease(1.5, 0.1);
    RunUntil(released + 0.9);
    EXPECT_EQ(CountRoots("PairHint"), 0);
    RunUntil(released + 1.05);
    EXPECT_EQ(CountRoots("PairHint"), 2);
}

TEST_F(DragBoardTest, NewGradeIsAnnouncedOnceInThisAndALaterRun) {
    // Grade 2 keeps this pair apart from the grade 0 soldiers on cells 0 and 3, and its merge
    // gives grade 3, which has not been announced yet.
    Place(1, UnitType::Soldier, 2);
    Place(2, UnitType::Soldier, 2);
    // Three merges of the same kind, 2 s or so apart. The squads for the second and third are
    // placed between them while the script runs.
    Start(
        "at 0.2 drag-cell 1 2 0.2\n"
        "at 2.0 drag-cell 4 5 0.2\n"
        "at 4.0 drag-cell 1 4 0.2\n");
    RunUntil(1.5);
    ASSERT_NE(UnitOn(2), nullptr);
    EXPECT_EQ(UnitOn(2)->Grade, 3);
    // The recording interface only notes the panel and draws nothing, so no panel covers the board
    // and the next drags still reach it.
    ASSERT_EQ(ui->newUnitPanels.size(), 1u);
    EXPECT_EQ(ui->newUnitPanels[0], NewUnitData(UnitType::Soldier, 3));
    const std::string key = PrefsContainer::UnitShowedAsNewKey(UnitType::Soldier, 3);
    EXPECT_EQ(engine::prefs().getInt(key), 1);

    // Cells 4 and 5 are filled after the first merge has ended and before the second drag starts
    // at 2.0 s.
    Place(4, UnitType::Soldier, 2);
    Place(5, UnitType::Soldier, 2);
    RunUntil(3.5);
    EXPECT_EQ(UnitOn(5)->Grade, 3);
    EXPECT_EQ(ui->newUnitPanels.size(), 1u) << "not again in this run";

    // A later run reads the store from disk.
    engine::closePrefs();
    // Opening the same directory again leaves only what was written to disk, so the flag checked
    // next must have been saved there. The engine and the field go on running.
    engine::openPrefs(prefs_->dir());
    EXPECT_EQ(engine::prefs().getInt(key), 1);
    // Both cells are free again: the first merge emptied cell 1 and the second emptied cell 4.
    Place(1, UnitType::Soldier, 2);
    Place(4, UnitType::Soldier, 2);
    RunUntil(5.5);
    EXPECT_EQ(UnitOn(4)->Grade, 3);
    EXPECT_EQ(ui->newUnitPanels.size(), 1u) << "nor in a later one";
}

// A button drawn over a squad takes the press; once it is gone the same
// press picks the squad up.
TEST_F(DragBoardTest, APressOnAnInterfaceElementNeverPicksUpTheSquadBehindIt) {
    // The same drag twice, once with the button in place and once without it, so the button is the
    // only difference.
    Start(
        "at 0.2 drag-cell 0 1 0.2\n"
        "at 1.0 drag-cell 0 1 0.2\n");
    engine::Object* canvas = engine_.scenes().activeScene().createObject("Canvas");
    canvas->addComponent<engine::Canvas>()->referenceResolution = {540.f, 960.f};
    engine::Object* button = canvas->createChild("Button");
    auto* rect = button->addComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.f, 0.f};
    rect->size = {60.f, 60.f};
    // The button goes where the camera shows cell 0, which is where the scripted drag presses.
    const glm::vec3 onScreen = engine::Camera::main()->worldToScreenPoint(CellAt(0).GetUnitPosition());
    rect->position = {onScreen.x, onScreen.y};
    button->addComponent<engine::Image>();
    RunUntil(0.1);
    UnitContainer* soldier = UnitOn(0);

    RunUntil(AfterRelease(0.2, 0.2));
    EXPECT_EQ(started, 0);
    EXPECT_EQ(UnitOn(0), soldier);
    // The position is checked too, because a squad that was lifted and dropped back would also
    // still belong to cell 0.
    EXPECT_TRUE(Near(soldier->transform().position(), CellAt(0).GetUnitPosition())) << "never lifted";

    // Switched off between the two drags, 0.6 s before the second one begins.
    button->setActive(false);
    RunUntil(AfterRelease(1.0, 0.2));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(UnitOn(1), soldier);
}

TEST_F(DragBoardTest, ScriptCommandsNameTheLineOfABadCell) {
    // The board has cells 0 to 7. Start stands outside the try, so a script with a bad cell number
    // must still pass validation; the error comes when the command runs at 0.1 s.
    Start("at 0.1 drag-cell 0 99 0.2\n");
    try {
        RunUntil(0.2);
        FAIL() << "expected a script error";
    } catch (const engine::ScriptError& e) {
        // The message begins its position with the script name given in Start and the line, here
        // 1, and it also has to repeat the bad number.
        EXPECT_NE(std::string(e.what()).find("test.script:1:"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("99"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game::testing
