// The game flow from a fresh start: the start-up object in scene 0, the
// first level loaded behind the closed curtain, the board phase and the
// battle button.
#include <chrono>
#include <thread>

#include "engine/platform/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/camera/camera_movement.h"
#include "game/core/systems_container.h"
#include "game/flow/army_management_state.h"
#include "game/flow/auto_battle_state.h"
#include "game/flow/game_preloader.h"
#include "game/flow/load_level_state.h"
#include "game/ui/curtain.h"
#include "tests/game/merge/board_fixture.h"

namespace game::testing {
namespace {

// Builds scenes in code in place of content files. Scene 0 gets only the start-up object; any
// other index gets a camera rig and a small field, so both levels of the build list look the same.
class FlowSource : public engine::SceneSource {
public:
    // These have to be set before scene 0 is loaded, because build copies them into the preloader.
    std::shared_ptr<UnitsContainer> catalogue;
    std::shared_ptr<const engine::Prefab> curtain, uiRoot;

    // There is nothing to load ahead, so build ignores the data it is handed.
    std::shared_ptr<void> prepare(const engine::SceneInfo&) override { return nullptr; }
    void build(engine::Scene& scene, std::shared_ptr<void>) override {
        if (scene.buildIndex() == 0) {
            // Authored fields are in place before the object enters its scene.
            auto object = std::make_unique<engine::Object>("Preloader");
            auto* preloader = object->addComponent<GamePreloader>();
            SetField(*preloader, "_unitsContainer", catalogue);
            SetField(*preloader, "_curtainPrefab", curtain);
            SetField(*preloader, "_uiRootPrefab", uiRoot);
            scene.addRoot(std::move(object));
            return;
        }
        // The camera sits on a child of the rig, and the movement component reaches it through the
        // handle set below.
        engine::Object* rig = scene.createObject("Rig");
        auto* movement = rig->addComponent<CameraMovement>();
        auto* camera = rig->createChild("Camera")->addComponent<engine::Camera>();
        SetField(*movement, "Camera", engine::Handle<engine::Camera>(camera));
        // Eight cells in two rows of four, with the first row open.
        MakeField(scene, 8, 4, {0, 1, 2, 3});
    }
};

std::shared_ptr<const engine::Prefab> CurtainTemplate() {
    auto root = std::make_unique<engine::Object>("Curtain");
    auto* image = root->createChild("Image")->addComponent<engine::Image>();
    // The template starts transparent, so the alpha of 1 that the test sees comes from the flow
    // closing the curtain and not from the template.
    image->color.a = 0.f;
    auto* curtain = root->addComponent<Curtain>();
    SetField(*curtain, "_curtain", engine::Handle<engine::Image>(image));
    return std::make_shared<engine::Prefab>("templates/curtain.json", std::move(root));
}

// The recording interface stands in for the whole UI root, so the test can read what the flow
// asked of it.
std::shared_ptr<const engine::Prefab> UIRootTemplate() {
    auto root = std::make_unique<engine::Object>("UIRoot");
    root->addComponent<RecordingUI>();
    return std::make_shared<engine::Prefab>("templates/ui_root.json", std::move(root));
}

// Takes the engine, the store and the catalogue from BoardTest. BuildField is not called here, so
// the inherited `ui` and `merger` stay null and the test looks up its objects in the loaded scene.
class FlowTest : public BoardTest {};

TEST_F(FlowTest, FreshStartLoadsTheFirstLevelAndTheBoardPhaseOwnsTheMoneyKey) {
    auto* input = engine_.addModule(std::make_unique<engine::Input>());
    auto source = std::make_shared<FlowSource>();
    source->catalogue = catalogue;
    source->curtain = CurtainTemplate();
    source->uiRoot = UIRootTemplate();
    // The position in this list is the build index: the preloader is 0 and the levels are 1 and 2.
    engine_.scenes().setBuildList({{-1, "Preloader", ""}, {-1, "Level1", ""}, {-1, "Level2", ""}});
    engine_.scenes().setSource(source);
    // It is never released, so any phase that reads the money key would pay at once. That is what
    // lets the checks below show which phase does.
    input->keyDown("1");  // held from the very start
    engine_.scenes().loadScene(0);

    auto* preloader = engine_.scenes().findObjectOfType<GamePreloader>();
    ASSERT_NE(preloader, nullptr);
    GameStateMachine& flow = preloader->GetGameSystem()->StateMachine();
    // No frame has run yet, so loading scene 0 alone has already taken the flow to level loading.
    EXPECT_NE(dynamic_cast<LoadLevelState*>(flow.CurrentState()), nullptr) << "Bootstrap moved on at once";
    auto curtainAlpha = [&] {
        return preloader->GetCurtain()->object().findChild("Image")->getComponent<engine::Image>()->color.a;
    };

    MoneySystem& wallet = SystemsContainer::Instance().Get<MoneySystem>();
    // The checks stand before runFrame, so they cover each frame up to the change of state but not
    // the board phase itself. The sleep gives the load real time, and the limit of 500 frames ends
    // a load that hangs.
    for (int frame = 0; frame < 500 && !dynamic_cast<ArmyManagementState*>(flow.CurrentState()); ++frame) {
        EXPECT_EQ(curtainAlpha(), 1.f) << "opaque until the board phase";
        EXPECT_EQ(wallet.CurrentMoney(), 0) << "the money key works only in the board phase";
        engine_.runFrame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(dynamic_cast<ArmyManagementState*>(flow.CurrentState()), nullptr);
    EXPECT_EQ(engine_.scenes().activeScene().buildIndex(), 1) << "no saved level: scene 1";
    EXPECT_EQ(engine_.time().targetFrameRate(), 60);

    Merger* field = engine_.scenes().findObjectOfType<Merger>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->GetCellsArray()[0]->HasUnit()) << "the level was wired";
    auto* ui = engine_.scenes().findObjectOfType<RecordingUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->priceRefreshes.empty()) << "prices shown for the current money";

    // Read here and not taken as 0, so the check below holds whatever the frame that entered the
    // board phase has already paid.
    const int atEntry = wallet.CurrentMoney();
    engine_.runFrame(0.02f);
    engine_.runFrame(0.02f);
    engine_.runFrame(0.02f);
    // The developer key pays 1000 in each frame it is held, so three frames give 3000.
    EXPECT_EQ(wallet.CurrentMoney(), atEntry + 3000);
    // 40 frames of 0.02 s are 0.8 s. The check asks only that the curtain has begun to open, not
    // that it is fully open.
    RunFrames(40);
    EXPECT_LT(curtainAlpha(), 1.f) << "the board phase opens the curtain";

    // The handlers run inside raise, so the battle state is already current on the next line.
    ui->OnStartBattleButtonPressed.raise();
    auto* battle = dynamic_cast<AutoBattleState*>(flow.CurrentState());
    ASSERT_NE(battle, nullptr);
    // The two soldiers a new game starts with.
    EXPECT_EQ(battle->PlayerUnits().size(), 2u);
    const int inBattle = wallet.CurrentMoney();
    RunFrames(3);
    // The key is still down, so unchanged money means the battle does not read it.
    EXPECT_EQ(wallet.CurrentMoney(), inBattle) << "no money key during the battle";

    // Scene 0 again: the game is not built twice.
    engine_.scenes().loadScene(0);
    // The new scene brings a second preloader, and these frames give it the chance to start a game
    // of its own.
    RunFrames(2);
    const auto preloaders = engine_.scenes().findObjectsOfType<GamePreloader>();
    EXPECT_EQ(preloaders.size(), 2u) << "the kept one and the one of the new scene 0";
    // Compares two yes/no answers: the first preloader must have a game system and the other one
    // must have none.
    for (const GamePreloader* found : preloaders) EXPECT_EQ(found->GetGameSystem() != nullptr, found == preloader);
}

}  // namespace
}  // namespace game::testing
