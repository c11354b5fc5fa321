// The boss in a small battle: it waits until a player comes within its aggro
// radius or attacks it, walks up and strikes on its timer with its ordinary
// attack when it has no special attack ready; a ready special attack takes
// the place of the ordinary one and the boss does nothing else while it
// plays; its health bar floats on its own; its death wins the battle once
// and it sinks away.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/i_damagable.h"
#include "game/enemies/boss/boss_attacking_state.h"
#include "game/enemies/boss/death_wave_attack.h"
#include "game/enemies/boss/sword_attack.h"
#include "tests/game/boss/boss_fixture.h"

namespace game::testing {
namespace {

class BossStatesTest : public BossTest {
protected:
    // Seconds from now at which `unit` lost health, over `seconds` of battle.
    std::vector<float> Hits(UnitController& unit, float seconds) {
        std::vector<float> times;
        float health = HealthOf(unit);
        for (int frame = 1; frame <= static_cast<int>(seconds / FRAME); ++frame) {
            RunFrames(1);
            if (HealthOf(unit) < health) times.push_back(static_cast<float>(frame) * FRAME);
            health = HealthOf(unit);
        }
        return times;
    }
};

TEST_F(BossStatesTest, WaitsUntilAPlayerIsStrictlyInsideItsAggroRadius) {
    for (float distance : {10.f, 9.9f}) {
        SCOPED_TRACE("a player " + std::to_string(distance) + " away");
        engine::Object* arena = engine_.scenes().activeScene().createObject("Arena");
        DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, StandingPlayerConfig(), arena);
        BossUnit* boss = AddBoss({0.f, 0.f, distance}, BossConfig());
        BattleControllerSystem fresh;
        TargetFinder freshFinder;
        fresh.Init(nullptr, &freshFinder, &ui, runner, &factory, nullptr, nullptr, nullptr, {}, levels.get());
        player->Init(&freshFinder, runner, &factory, &fresh, &ui, nullptr, false, UnitType::Soldier, 0, nullptr, 1);
        EXPECT_EQ(StateOf(*boss), "BossIdleState");
        fresh.StartBattle({player});
        for (int frame = 0; frame < 60; ++frame) {
            fresh.Update();
            RunFrames(1);
            fresh.LateUpdate();
        }
        EXPECT_EQ(StateOf(*boss), distance < 10.f ? "BossAttackingState" : "BossIdleState");
        // Destroyed outside a frame, objects go at once: hold them by handle.
        const engine::Handle<engine::Object> bossObject(&boss->object());
        const engine::Handle<engine::Object> barObject(boss->HealthBar() ? &boss->HealthBar()->object() : nullptr);
        engine_.destroy(arena);
        if (engine::Object* left = bossObject.get()) engine_.destroy(left);
        if (engine::Object* left = barObject.get()) engine_.destroy(left);
        RunFrames(1);
    }
}

TEST_F(BossStatesTest, WalksUpAndStrikesWithItsBlowOnItsTimerWhenItHasNoSpecialAttacks) {
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, StandingPlayerConfig());
    BossUnit* boss = AddBoss({0.f, 0.f, 9.f}, BossConfig());
    InitBattle({player}, 1);
    StartBattle({player});
    // It notices the player at once and walks 6 units at 3 a second.
    const std::vector<float> times = Hits(*player, 12.f);
    ASSERT_GE(times.size(), 3u);
    EXPECT_LT(TargetFinder::GetSqrDistance(boss->transform().position(), player->GetTransform().position()), 9.f);
    // The first blow a random 2 / 1.5 to 2 s after standing in reach, then every 2 s.
    EXPECT_GT(times[0], 2.f / 1.5f);
    EXPECT_NEAR(times[1] - times[0], 2.f, 3 * FRAME);
    EXPECT_NEAR(times[2] - times[1], 2.f, 3 * FRAME);
    EXPECT_FLOAT_EQ(HealthOf(*player), 1000.f - 10.f * static_cast<float>(times.size()));
}

TEST_F(BossStatesTest, AttackedBeforeItNoticesAnyoneItFightsAtOnce) {
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, StandingPlayerConfig());
    BossUnit* boss = AddBoss({0.f, 0.f, 40.f}, BossConfig());
    InitBattle({player}, 1);
    StartBattle({player});
    RunFrames(2);
    ASSERT_EQ(StateOf(*boss), "BossIdleState");
    boss->GetDamage(1.f, glm::vec3(0.f), true);
    EXPECT_EQ(StateOf(*boss), "BossAttackingState");
    auto* attacking = dynamic_cast<const BossAttackingState*>(boss->StateMachine()->GetActiveState());
    ASSERT_NE(attacking, nullptr);
    EXPECT_EQ(attacking->Target(), player);
}

TEST_F(BossStatesTest, AReadySpecialAttackTakesTheTurnOfTheBlowAndTheBossWaitsWhileItPlays) {
    // Off to the side, so a boss that went on fighting would turn toward it.
    DefaultUnit* player = AddUnit(TeamIndex::Player, {2.f, 0.f, 0.f}, StandingPlayerConfig());
    BossUnit* boss = AddBoss({0.f, 0.f, 2.f}, BossConfig());
    // Both ready long before the first attack turn: the first in the list goes.
    auto* sword = AddAbility<SwordAttack>({0.f, 0.f, 2.f}, {2.f, 0.f, 0.f}, 1.f, boss);
    SetField(*sword, "_damage", 100.f);
    SetField(*sword, "_useSeconds", 2.3f);
    SetField(*sword, "_vfx", StandInEffect("Blow"));
    auto* wave = AddAbility<DeathWaveAttack>({0.f, 0.f, 2.f}, {2.f, 0.f, 0.f}, 0.5f, boss);
    SetAbilities(*boss, {sword, wave});
    InitBattle({player}, 1);
    StartBattle({player});
    RunFrames(1);
    ASSERT_EQ(StateOf(*boss), "BossAttackingState");
    auto* attacking = dynamic_cast<const BossAttackingState*>(boss->StateMachine()->GetActiveState());
    ASSERT_NE(attacking, nullptr);
    int frames = 0;
    while (!sword->IsAbilityActive() && frames++ < 180) RunFrames(1);
    ASSERT_TRUE(sword->IsAbilityActive()) << "used at the first attack turn";
    EXPECT_GT(static_cast<float>(frames) * FRAME, 2.f / 1.5f - 2 * FRAME);
    EXPECT_TRUE(TriggerPending(*boss, "SwordAttack"));
    EXPECT_FLOAT_EQ(HealthOf(*player), 1000.f) << "no blow in its place";
    EXPECT_FALSE(wave->IsAbilityActive());
    EXPECT_TRUE(wave->IsReady()) << "second in the list, it waits";
    // While the blade comes down and the boss recovers: no turning, no
    // counting down, no blow; only the sword's 100 lands.
    const float timer = attacking->AttackTimer();
    const glm::quat facing = boss->transform().rotation();
    float healthSeen = HealthOf(*player);
    std::vector<float> drops;
    while (sword->IsAbilityActive()) {
        RunFrames(1);
        EXPECT_FLOAT_EQ(attacking->AttackTimer(), timer);
        EXPECT_FLOAT_EQ(glm::dot(boss->transform().rotation(), facing), 1.f);
        if (HealthOf(*player) < healthSeen) drops.push_back(healthSeen - HealthOf(*player));
        healthSeen = HealthOf(*player);
    }
    EXPECT_EQ(drops, std::vector<float>{100.f});
    // The sword is ready again before the next turn comes, so it keeps the
    // boss's turns to itself: every hit from here on is a sword's.
    const std::vector<float> later = Hits(*player, 8.f);
    ASSERT_FALSE(later.empty());
    EXPECT_FLOAT_EQ(HealthOf(*player), 900.f - 100.f * static_cast<float>(later.size()));
    EXPECT_FALSE(wave->IsAbilityActive());
}

TEST_F(BossStatesTest, ItsHealthBarFloatsOnItsOwnAndFollowsIt) {
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, StandingPlayerConfig());
    BossUnit* boss = AddBoss({0.f, 0.f, 9.f}, BossConfig());
    InitBattle({player}, 1);
    WorldHealthBar* bar = boss->HealthBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->object().parent(), nullptr);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.f);
    StartBattle({player});
    RunSeconds(1.5f);
    ASSERT_LT(boss->transform().position().z, 8.f) << "it has walked";
    // Placed in the boss's tick, before its agent takes this frame's step.
    const glm::vec3 offset = bar->transform().position() - boss->transform().position();
    EXPECT_LT(glm::length(offset), 3.f * FRAME * 1.01f);
    boss->GetDamage(250.f, glm::vec3(0.f), false);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.75f);
}

TEST_F(BossStatesTest, ItsDeathWinsTheBattleOnceAndItFallsGreysAndSinksAway) {
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, StandingPlayerConfig());
    BossUnit* boss = AddBoss({0.f, 0.f, 30.f}, BossConfig());
    InitBattle({player}, 1);
    StartBattle({player});
    RunFrames(2);
    engine::Handle<BossUnit> held = boss;
    engine::Handle<WorldHealthBar> bar = boss->HealthBar();
    boss->GetDamage(999.f, glm::vec3(0.f, 0.f, 2.f), false);
    EXPECT_EQ(wins, 0);
    boss->GetDamage(5.f, glm::vec3(0.f, 0.f, 2.f), false);
    EXPECT_TRUE(boss->IsDead());
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(StateOf(*boss), "BossDeathState");
    EXPECT_EQ(battle.CurrentBattleState(), BattleControllerSystem::BattleState::Finished);
    boss->GetDamage(50.f, glm::vec3(0.f), true);
    RunFrames(1);
    EXPECT_EQ(wins, 1) << "decided once";
    EXPECT_FALSE(bar) << "the bar goes with the killing hit";
    EXPECT_EQ(StateOf(*boss), "BossDeathState") << "a hit on the dead does not wake it";
    const float startY = boss->transform().position().y;
    RunSeconds(1.9f);
    ASSERT_TRUE(held);
    EXPECT_NEAR(boss->transform().position().y, startY, 1e-3f) << "lying for 2 s";
    RunSeconds(0.7f);
    ASSERT_TRUE(held);
    EXPECT_LT(boss->transform().position().y, startY - 0.5f) << "sinking";
    RunSeconds(0.6f);
    EXPECT_FALSE(held) << "2 units down about 1 s later, and gone";
    EXPECT_EQ(fails, 0);
}

}  // namespace
}  // namespace game::testing
