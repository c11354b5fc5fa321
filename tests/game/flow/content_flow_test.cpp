// The authored game from its content files: start-up scene, unit catalogue,
// level 1 with its camera rig and merge field, run headless into the board
// phase and through a few purchases.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/assets/content_library.h"
#include "engine/assets/content_scene_source.h"
#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/core/systems_container.h"
#include "game/flow/army_management_state.h"
#include "game/flow/auto_battle_state.h"
#include "game/flow/game_preloader.h"
#include "game/merge/merger.h"
#include "game/progress/money_system.h"
#include "tests/support/fixture_helpers.h"

namespace game {
namespace {

using testsupport::ContentRoot;

TEST(ContentFlowTest, FirstLevelFromContentReachesTheBoardWithTheFirstField) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    // The removal below clears what an earlier process with the same id may have left, so the game
    // starts without saved progress.
    const auto dir = std::filesystem::temp_directory_path() / ("content_flow_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::openPrefs(dir);
    {
        // The inner scope destroys the engine and its scenes before the store is closed and its
        // directory removed.
        engine::Engine engine;
        auto* input = engine.addModule(std::make_unique<engine::Input>());
        engine::ContentLibrary& library = engine::installContent(engine, ContentRoot());
        engine.scenes().loadScene(0);
        auto* preloader = engine.scenes().findObjectOfType<GamePreloader>();
        ASSERT_NE(preloader, nullptr);
        GameStateMachine& flow = preloader->GetGameSystem()->StateMachine();
        // Loading needs real time as well as frames, hence the 1 ms sleep in each pass. The limit
        // of 2000 frames turns a load that never finishes into a failed assertion below instead of
        // a hang.
        for (int frame = 0; frame < 2000 && !dynamic_cast<ArmyManagementState*>(flow.CurrentState()); ++frame) {
            engine.runFrame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(dynamic_cast<ArmyManagementState*>(flow.CurrentState()), nullptr);
        EXPECT_EQ(library.issueCount(), 0u);
        EXPECT_EQ(engine.scenes().activeScene().buildIndex(), 1);

        Merger* field = engine.scenes().findObjectOfType<Merger>();
        ASSERT_NE(field, nullptr);
        const auto cells = field->GetCellsArray();
        ASSERT_EQ(cells.size(), 16u);
        // A new game starts with two soldiers, on cells 0 and 3.
        for (int i : {0, 3}) {
            ASSERT_TRUE(cells[static_cast<std::size_t>(i)]->HasUnit()) << i;
            EXPECT_EQ(cells[static_cast<std::size_t>(i)]->UnitContainer->Type, UnitType::Soldier);
        }
        // Level 1 opens cells 0..7: row 2 shows locked, row 3 is hidden.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // With four cells to a row, cells 8 to 11 are row 2 and cells 12 to 15 are row 3. Both
            // rows are locked, but only row 3 also has its tile switched off.
            EXPECT_EQ(cells[i]->IsLocked(), i >= 8) << i;
            EXPECT_EQ(cells[i]->object().findChild("Tile")->activeSelf(), i < 12) << i;
        }

        // The developer keys: money, then two squads.
        MoneySystem& wallet = SystemsContainer::Instance().Get<MoneySystem>();
        // The key is held for exactly one frame, which pays 1000 once; held longer it would pay
        // again.
        input->keyDown("1");
        engine.runFrame(0.02f);
        input->keyUp("1");
        input->keyDown("B");
        engine.runFrame(0.02f);
        input->keyUp("B");
        // A frame with the key up separates the two presses of B, so the second one counts as a
        // new press.
        engine.runFrame(0.02f);
        input->keyDown("B");
        engine.runFrame(0.02f);
        // The first squad costs 100 and the second 200, so 700 of the 1000 is left.
        EXPECT_EQ(wallet.CurrentMoney(), 1000 - 100 - 200);
        int squads = 0;
        for (const Cell* cell : cells) squads += cell->HasUnit();
        // Two starting soldiers and two bought squads.
        EXPECT_EQ(squads, 4);

        // The state changes inside this call, so the battle can be read at once, without running a
        // frame.
        field->StartBattle();
        auto* battle = dynamic_cast<AutoBattleState*>(flow.CurrentState());
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(battle->PlayerUnits().size(), 4u);
    }
    engine::closePrefs();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
