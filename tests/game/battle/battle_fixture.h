#pragma once
// A small battlefield built in code: an engine with physics and navigation
// over one flat ground, the game's routine runner, a preference store in a
// fresh folder, a target finder, a projectiles factory with a bullet, the
// battle controller ticked like the flow ticks it, an interface that records
// what the battle asks of it, and helpers that place soldiers of either side.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "game/battle/battle_controller_system.h"
#include "game/battle/default_unit.h"
#include "game/battle/projectiles/projectiles_container.h"
#include "game/battle/projectiles/projectiles_factory.h"
#include "game/battle/target_finder.h"
#include "game/battle/unit_config.h"
#include "game/core/routine_runner.h"
#include "game/progress/levels_loading_system.h"
#include "game/types/i_battle_ui.h"
#include "tests/support/fixture_helpers.h"
#include "tests/support/temp_prefs.h"

namespace game::testing {

using testsupport::GetField;
using testsupport::SetField;

inline constexpr float FRAME = 1.f / 60.f;

// The game's routine runner: routines run on a component of the scene.
class TestRoutineRunner : public RoutineRunner {
    ENGINE_REFLECTED(TestRoutineRunner)
public:
    static void describe(engine::Fields<TestRoutineRunner>&) {}
};

// Ticks the battle in the frame and late phases, as the battle phase does.
class BattleTicker : public engine::Component {
    ENGINE_REFLECTED(BattleTicker)
public:
    static void describe(engine::Fields<BattleTicker>&) {}
    BattleControllerSystem* battle = nullptr;

protected:
    void update() override {
        if (battle) battle->Update();
    }
    void lateUpdate() override {
        if (battle) battle->LateUpdate();
    }
};

class RecordingBattleUI : public IBattleUI {
public:
    void EnablePanel(UIPanelType type) override { panels.push_back(type); }
    void SetWinMoneyFillingAmount(int amount) override { winAmounts.push_back(amount); }
    void SetLoseMoneyFillingAmount(int amount) override { loseAmounts.push_back(amount); }

    std::vector<UIPanelType> panels;
    std::vector<int> winAmounts, loseAmounts;
};

// A ranged soldier that notices at 10, shoots from 6 every second for 10,
// with 30 health and a walking speed of 5.
std::shared_ptr<UnitConfig> RangedConfig();

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A soldier standing at `position`: a DefaultUnit with a navigation
    // agent, an aiming point 1 up, one weapon and a body to grey out. Enemies
    // go under the "EnemiesContainer" unless `parent` says otherwise.
    DefaultUnit* AddUnit(TeamIndex team, glm::vec3 position, std::shared_ptr<UnitConfig> config,
                         engine::Object* parent = nullptr);
    // The walkable ground and the level's enemies set up, as a level load
    // does; then the players' bodies set up as a squad of `players.size()`.
    void InitBattle(const std::vector<DefaultUnit*>& players, int bodiesPerSquad = 0);
    void StartBattle(const std::vector<DefaultUnit*>& players);
    void RunSeconds(float seconds);
    void RunFrames(int frames);
    // The class name of the unit's active state, or "none".
    static std::string StateOf(const UnitController& unit);

    engine::Engine engine_;
    std::unique_ptr<testsupport::TempPrefs> prefs_;
    engine::Object* enemiesContainer = nullptr;
    TestRoutineRunner* runner = nullptr;
    std::unique_ptr<LevelsLoadingSystem> levels;
    std::shared_ptr<ProjectilesContainer> projectiles;
    TargetFinder finder;
    ProjectilesFactory factory;
    BattleControllerSystem battle;
    RecordingBattleUI ui;
    int wins = 0, fails = 0;
};

}  // namespace game::testing
