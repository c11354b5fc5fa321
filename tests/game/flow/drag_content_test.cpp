// The authored first level, dragged through its own camera rig, layers,
// drag surface, borders and destroy place: a merge and a sale from a script.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/content_library.h"
#include "engine/assets/content_scene_source.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input/input.h"
#include "engine/platform/input/input_script.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/core/systems_container.h"
#include "game/flow/army_management_state.h"
#include "game/flow/game_preloader.h"
#include "game/merge/board_script_commands.h"
#include "game/merge/merger.h"
#include "game/progress/money_system.h"
#include "game/progress/prefs_container.h"
#include "tests/support/fixture_helpers.h"

namespace game {
namespace {

using testsupport::ContentRoot;

TEST(DragContentTest, AuthoredLevelMergesAndSellsThroughItsOwnCameraAndColliders) {
    const auto dir = std::filesystem::temp_directory_path() / ("drag_content_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::openPrefs(dir);
    // The bought sniper was announced in an earlier run, so no new-unit panel
    // covers the board (and takes the press) when the sale starts.
    engine::prefs().setInt(PrefsContainer::UnitShowedAsNewKey(UnitType::Sniper, 0), 1);
    // The first level's merge tutorial, which closes sales on its level, was
    // passed in an earlier run too.
    engine::prefs().setInt(PrefsContainer::TutorialPassedKey(1), 1);
    {
        engine::Engine engine;
        auto input = std::make_unique<engine::Input>();
        auto* script = engine.addModule(std::make_unique<engine::InputScript>(
            *input,
            engine::parseInputScript("at 6 drag-cell 0 3 0.4\n"
                                     "at 6.5 key B\n"   // a purchase during the merge is refused
                                     "at 7.95 key 1\n"  // the developer key for money
                                     "at 8 key B\n"
                                     "at 8.5 drag-cell-destroy 3 0.4\n",
                                     "drag.script"),
            "drag.script"));
        AddBoardScriptCommands(*script, *input);
        script->validate();
        engine.addModule(std::move(input));
        engine.addModule(std::make_unique<engine::PhysicsWorld>());
        engine::installContent(engine, ContentRoot());
        engine.scenes().setDeterministicLoads(true);
        engine.scenes().loadScene(0);
        auto* preloader = engine.scenes().findObjectOfType<GamePreloader>();
        ASSERT_NE(preloader, nullptr);
        GameStateMachine& flow = preloader->GetGameSystem()->StateMachine();
        const float frame = 1.f / 60.f;
        while (script->elapsed() < 5.9) engine.runFrame(frame);
        ASSERT_NE(dynamic_cast<ArmyManagementState*>(flow.CurrentState()), nullptr);
        Merger* field = engine.scenes().findObjectOfType<Merger>();
        ASSERT_NE(field, nullptr);
        ASSERT_NE(field->GetDestroyingPlace(), nullptr);
        const auto cells = field->GetCellsArray();
        MoneySystem& wallet = SystemsContainer::Instance().Get<MoneySystem>();
        const int money = wallet.CurrentMoney();

        while (script->elapsed() < 7.9) engine.runFrame(frame);
        EXPECT_FALSE(cells[0]->HasUnit());
        ASSERT_TRUE(cells[3]->HasUnit());
        EXPECT_EQ(cells[3]->UnitContainer->Grade, 1);
        EXPECT_EQ(wallet.CurrentMoney(), money) << "nothing bought while merging";

        while (script->elapsed() < 9.5) engine.runFrame(frame);
        int squads = 0;
        for (const Cell* cell : cells) squads += cell->HasUnit();
        EXPECT_EQ(squads, 1) << "one bought, one sold";
        EXPECT_FALSE(cells[3]->HasUnit());
        EXPECT_TRUE(field->IsCanStartGame());
    }
    engine::closePrefs();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
