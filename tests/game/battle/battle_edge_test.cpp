// Battles at their edges: two soldiers who shoot each other dead in the same
// frame, and tuning or content the battle cannot run as meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"
#include "tests/game/battle/battle_fixture.h"

namespace game::testing {
namespace {

class BattleEdgeTest : public BattleTest {};

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(BattleEdgeTest, TwoSoldiersShootingEachOtherDeadInOneFrameDecideTheBattleOnce) {
    // Mirror images: each notices the other in the same frame, stands in
    // range at once and fires after the same interval, one bullet each.
    auto config = RangedConfig();
    // The two stand 8 apart, inside both the aggro radius of 10 and the attacking radius of 12, so
    // neither has to walk and their timing stays equal.
    config->AggroRadius = 10.f;
    config->AttackingRadius = 12.f;
    // Equal to the Damage of 10 from RangedConfig, so a single bullet kills.
    config->HP = 10.f;
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 8.f}, config);
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, config);
    InitBattle({player});
    StartBattle({player});
    int enemyDied = -1, playerDied = -1;
    // Steps one frame at a time to learn the exact frame of each death, with -1 meaning still
    // alive. It stops when both have fallen, or after 300 frames, which is 5 s.
    for (int frame = 1; frame <= 300 && (enemyDied < 0 || playerDied < 0); ++frame) {
        RunFrames(1);
        if (enemyDied < 0 && enemy->IsDead()) enemyDied = frame;
        if (playerDied < 0 && player->IsDead()) playerDied = frame;
    }
    ASSERT_GT(enemyDied, 0);
    EXPECT_EQ(playerDied, enemyDied) << "both fell in one frame";
    EXPECT_EQ(wins, 1) << "the enemy's death was removed first";
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::LEVELS_PASSED_AMOUNT), 1);
    // Goes past the 3 s delay of the result panel, so a second, wrong panel would have shown up as
    // well.
    RunSeconds(3.5f);
    EXPECT_EQ(ui.panels.back(), UIPanelType::Win);
    EXPECT_EQ(std::count(ui.panels.begin(), ui.panels.end(), UIPanelType::Failed), 0);
}

// The field name is used twice: it makes the record's path unique, and it is the name the warning
// must mention. The function pointer sets that one field to a bad value.
struct BadTuning {
    const char* field;
    void (*spoil)(UnitConfig&);
};

TEST_F(BattleEdgeTest, TuningWithoutHealthIntervalSpeedOrRadiusIsReportedOnceAndTheBattleRunsOn) {
    const std::vector<BadTuning> cases = {
        {"HP", [](UnitConfig& c) { c.HP = 0.f; }},
        {"AttackingSpeed", [](UnitConfig& c) { c.AttackingSpeed = -1.f; }},
        {"MovementSpeed", [](UnitConfig& c) { c.MovementSpeed = -2.f; }},
        {"AggroRadius", [](UnitConfig& c) { c.AggroRadius = 0.f; }},
        {"AttackingRadius", [](UnitConfig& c) { c.AttackingRadius = -3.f; }},
    };
    std::vector<DefaultUnit*> players;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto config = RangedConfig();
        config->sourcePath = std::string("battle/bad_") + cases[i].field + ".json";
        cases[i].spoil(*config);
        // Two of each side share a record: one report per record.
        for (int copy = 0; copy < 2; ++copy) {
            // Cases stand 4 apart and the two copies 1 apart, so case 2 takes x = 8 and x = 9.
            const float x = static_cast<float>(i) * 4.f + static_cast<float>(copy);
            AddUnit(TeamIndex::Enemy, {x, 0.f, 12.f}, config);
            players.push_back(AddUnit(TeamIndex::Player, {x, 0.f, 0.f}, config));
        }
    }
    ::testing::internal::CaptureStderr();
    // Passes 2 as the number of bodies per squad; otherwise all ten players would count as one
    // squad.
    InitBattle(players, 2);
    StartBattle(players);
    // Long enough for a warning repeated by each unit, frame or shot to push the counts above one.
    RunSeconds(12.f);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    for (const BadTuning& c : cases)
        EXPECT_EQ(Occurrences(warnings, std::string("battle/bad_") + c.field + ".json: " + c.field + " is"), 1u)
            << c.field << "\n"
            << warnings;
    EXPECT_EQ(Occurrences(warnings, "AttackingSpeed is -1"), 1u);
}

TEST_F(BattleEdgeTest, AMissingProjectileTemplateIsReportedOnceAndTheShooterShootsNothing) {
    auto empty = std::make_shared<ProjectilesContainer>();
    empty->sourcePath = "battle/empty_projectiles.json";
    empty->Init();
    // Replaces the fixture's projectiles with the empty set, so asking for a bullet finds no
    // template.
    factory.Init(empty, &finder, nullptr);
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 8.f}, RangedConfig());
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig());
    ::testing::internal::CaptureStderr();
    InitBattle({player});
    StartBattle({player});
    // The units start 8 apart with a range of 6, so they close in first and then have time for
    // several attempts. Both sides together may still produce only one warning.
    RunSeconds(6.f);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(warnings, "has no projectile template"), 1u) << warnings;
    // Both keep the full 30 from RangedConfig, which shows that no shot was ever delivered.
    EXPECT_FLOAT_EQ(enemy->DamageReceiver()->GetCurrentHealth(), 30.f);
    EXPECT_FLOAT_EQ(player->DamageReceiver()->GetCurrentHealth(), 30.f);
    EXPECT_EQ(StateOf(*player), "PlayerUnitAttackingState");
}

}  // namespace
}  // namespace game::testing
