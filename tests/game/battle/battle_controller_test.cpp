// The battle controller: setting up a level's enemies, starting the march,
// the tick walk that survives removals, deciding the battle exactly once,
// what a victory records and a defeat pays, the result panel's delay, and a
// level without enemies.
#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/battle/enemy_zone.h"
#include "game/battle/i_enemy_building.h"
#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/money_system.h"
#include "game/progress/prefs_container.h"
#include "tests/game/battle/battle_fixture.h"

namespace game::testing {

// An enemy building that counts its set-ups and ticks, and can remove
// another participant from inside its own tick.
class FakeBuilding : public ITargettable, public IEnemyBuilding {
    ENGINE_REFLECTED(FakeBuilding)
public:
    static void describe(engine::Fields<FakeBuilding>&) {}

    bool IsDead() const override { return false; }
    engine::Transform& GetTransform() override { return transform(); }
    engine::Transform& GetShootTargetPoint() override { return transform(); }
    void RequestState(const StateRequest&) override { ++requests; }
    // The count goes up before the callback runs, so a tick in which the callback removes others
    // is itself counted.
    void Tick() override {
        ++ticks;
        if (onTick) onTick();
    }
    void LateTick() override { ++lateTicks; }
    void GetDamage(float, glm::vec3, bool) override {}
    void SetFreeze(float) override {}
    IDamagable* DamageReceiver() override { return nullptr; }
    bool IsAggrable() const override { return false; }
    int GetHealthAmount() const override { return 500; }
    bool IsBoss() const override { return false; }
    void TriggerMovement() override {}
    void SetAttacked() override {}
    // Keeps the controller it was handed, so a test can check that the building was given the
    // battle under test.
    void InitForBattle(const EnemyBuildingCollaborators& collaborators) override {
        ++initialised;
        battle = collaborators.battleController;
    }

    int initialised = 0, ticks = 0, lateTicks = 0, requests = 0;
    BattleControllerSystem* battle = nullptr;
    std::function<void()> onTick;
};

ENGINE_REGISTER(FakeBuilding)

namespace {

class BattleControllerTest : public BattleTest {
protected:
    // Buildings hang directly under the container, where battle.Init looks for enemies, and the
    // order of these calls is the order the tests expect in the enemy list.
    FakeBuilding* AddBuilding(const std::string& name, glm::vec3 position) {
        engine::Object* object = enemiesContainer->createChild(name);
        object->transform().setPosition(position);
        return object->addComponent<FakeBuilding>();
    }
    // Turns the controller's handles into plain pointers, so a single comparison checks both who
    // is listed and in which order.
    std::vector<ITargettable*> Enemies() const {
        std::vector<ITargettable*> out;
        for (const auto& handle : battle.EnemyUnits()) out.push_back(handle.get());
        return out;
    }
};

TEST_F(BattleControllerTest, InitTakesTheContainersActiveChildrenInOrderWithTheirHealthAndZones) {
    DefaultUnit* first = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 20.f}, RangedConfig());
    FakeBuilding* tower = AddBuilding("Tower", {5.f, 0.f, 30.f});
    // Parented to the tower and not to the container, so it is a grandchild that the controller
    // must leave alone.
    DefaultUnit* onTower = AddUnit(TeamIndex::Enemy, {5.f, 5.f, 30.f}, RangedConfig(), &tower->object());
    DefaultUnit* off = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 25.f}, RangedConfig());
    off->object().setActive(false);
    auto sturdy = RangedConfig();
    // The fraction is there to show truncation: 45.9 has to count as 45 in the total below, not
    // 46.
    sturdy->HP = 45.9f;
    DefaultUnit* last = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 40.f}, sturdy);
    engine::Object* zoneObject = engine_.scenes().activeScene().createObject("Zone");
    engine::Object* l0 = zoneObject->createChild("L0");
    engine::Object* l1 = zoneObject->createChild("L1");
    l0->transform().setPosition({0.f, 0.f, 35.f});
    l1->transform().setPosition({0.f, 0.f, 45.f});
    auto* zone = zoneObject->addComponent<EnemyZone>();
    // The zone takes its depth from the z of these two markers, 35 and 45. The aiming points of
    // the three listed enemies stand at 20, 30 and 40.
    SetField(*zone, "_l0", engine::Handle<engine::Object>(l0));
    SetField(*zone, "_l1", engine::Handle<engine::Object>(l1));

    InitBattle({});
    EXPECT_EQ(Enemies(), (std::vector<ITargettable*>{first, tower, last}));
    EXPECT_EQ(tower->initialised, 1);
    EXPECT_EQ(tower->battle, &battle);
    EXPECT_EQ(StateOf(*onTower), "none") << "a grandchild is its tower's business";
    EXPECT_EQ(StateOf(*first), "PlayerUnitIdleState");
    // AddUnit leaves the agent disabled, so finding it enabled shows that the unit's set-up
    // switched it on.
    EXPECT_TRUE(first->object().getComponent<engine::NavAgent>()->enabled());
    EXPECT_EQ(battle.TotalEnemyHealth(), 30 + 500 + 45);
    EXPECT_EQ(zone->MemberCount(), 1u) << "only the aiming point at z 40 lies in [35, 45]";
    EXPECT_EQ(battle.CurrentBattleState(), BattleControllerSystem::BattleState::None);
}

TEST_F(BattleControllerTest, ALevelWithoutEnemiesOrContainerLetsTheArmyWalkToItsEndAndStand) {
    // With the container gone before InitBattle, the lookup by tag finds nothing; the controller
    // must warn and carry on with no enemies.
    engine_.destroy(enemiesContainer);
    DefaultUnit* player = AddUnit(TeamIndex::Player, {2.f, 0.f, 0.f}, RangedConfig());
    ::testing::internal::CaptureStderr();
    InitBattle({player});
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("no object tagged \"EnemiesContainer\""), std::string::npos) << warnings;
    StartBattle({player});
    RunSeconds(1.1f);
    const engine::NavAgent* agent = player->object().getComponent<engine::NavAgent>();
    EXPECT_FLOAT_EQ(agent->destination().z, 100.f) << "100 beyond where its aiming point stood";
    // At speed 5 the 100 units take 20 s. With the 1.1 s already run this makes 23.1 s, enough to
    // arrive and then be seen standing.
    RunSeconds(22.f);
    EXPECT_NEAR(player->transform().position().z, 100.f, 1.f);
    EXPECT_EQ(StateOf(*player), "PlayerUnitMovementState") << "stands at its end point";
    // An enemy side that was empty from the start does not count as a victory: the battle stays
    // undecided.
    EXPECT_EQ(battle.CurrentBattleState(), BattleControllerSystem::BattleState::Battling);
    EXPECT_EQ(wins + fails, 0);
}

TEST_F(BattleControllerTest, TheTickWalkSurvivesParticipantsRemovedAndDestroyedDuringIt) {
    FakeBuilding* a = AddBuilding("A", {0.f, 0.f, 30.f});
    FakeBuilding* b = AddBuilding("B", {0.f, 0.f, 31.f});
    FakeBuilding* c = AddBuilding("C", {0.f, 0.f, 32.f});
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig());
    InitBattle({player});
    StartBattle({player});
    // One plain frame gives every building its first tick, so bTicks below is a count from a
    // running battle.
    RunFrames(1);
    // A takes B out of the battle during its own tick, then destroys C.
    a->onTick = [&] {
        battle.RemoveUnit(b, TeamIndex::Enemy);
        engine_.destroy(&c->object());
        a->onTick = nullptr;
    };
    // B follows A in the list, so when A removes it in the middle of the walk, B's turn in that
    // same frame has not come yet. Its count must stay at this value.
    const int bTicks = b->ticks;
    RunFrames(1);
    EXPECT_EQ(b->ticks, bTicks) << "a removed participant is not ticked";
    RunFrames(3);
    EXPECT_EQ(Enemies(), std::vector<ITargettable*>{a}) << "the destroyed one is dropped";
    // The frames run are 1 + 1 + 3, and A must be ticked once in each, including the one in which
    // it changed the list.
    EXPECT_EQ(a->ticks, 5);
    EXPECT_EQ(a->lateTicks, 5);
    EXPECT_EQ(battle.CurrentBattleState(), BattleControllerSystem::BattleState::Battling);
}

TEST_F(BattleControllerTest, TheFirstRemovalThatEmptiesASideDecidesOnceEvenWhenBothGoInOneFrame) {
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 30.f}, RangedConfig());
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig());
    // Starting from 4 shows that a victory adds one to the stored count: 5 is expected, and still
    // 5 after the panel has appeared.
    engine::prefs().setInt(PrefsContainer::LEVELS_PASSED_AMOUNT, 4);
    InitBattle({player});
    StartBattle({player});
    RunSeconds(0.5f);
    battle.RemoveUnit(player, TeamIndex::Enemy);  // not an enemy: nothing
    EXPECT_EQ(battle.EnemyUnits().size(), 1u);
    // Drops the panel requests made while the battle started, so the list below begins with its
    // end.
    ui.panels.clear();
    // The last enemy and the last player unit die in the same frame.
    enemy->GetDamage(100.f, {}, false);
    // The enemy's death has already decided a victory, so this one leaves the player's side empty
    // but must not add a defeat.
    player->GetDamage(100.f, {}, false);
    battle.RemoveUnit(enemy, TeamIndex::Enemy);  // already gone: nothing again
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::LEVELS_PASSED_AMOUNT), 5);
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::LAST_LEVEL), levels->GetNextLevelID());
    EXPECT_EQ(ui.winAmounts.size(), 1u);
    EXPECT_TRUE(ui.loseAmounts.empty());
    // The None request comes at once with the decision; the Win panel follows only after the
    // delay.
    EXPECT_EQ(ui.panels, std::vector<UIPanelType>{UIPanelType::None});
    EXPECT_EQ(StateOf(*player), "PlayerUnitDeathState") << "it died after celebrating";

    // The panel shows 3 s of game time later; stopped time holds it back.
    RunSeconds(2.9f);
    EXPECT_EQ(ui.panels.size(), 1u);
    // At time scale 0 the 60 frames below add no game time, so the delay stays at 2.9 s. The final
    // 0.2 s takes it past 3 s.
    engine_.time().setTimeScale(0.f);
    RunSeconds(1.f);
    EXPECT_EQ(ui.panels.size(), 1u);
    engine_.time().setTimeScale(1.f);
    RunSeconds(0.2f);
    EXPECT_EQ(ui.panels, (std::vector<UIPanelType>{UIPanelType::None, UIPanelType::Win}));
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::LEVELS_PASSED_AMOUNT), 5);
}

// The opposite outcome: the only player unit falls, the enemy celebrates, and neither progress key
// is created.
TEST_F(BattleControllerTest, ADefeatWritesNothingAndTheSurvivorsCelebrate) {
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 30.f}, RangedConfig());
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig());
    InitBattle({player});
    StartBattle({player});
    player->GetDamage(100.f, {}, false);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(StateOf(*enemy), "PlayerUnitVictoryState");
    // Checks that the key is absent and not merely zero, since a defeat must not write it at all.
    EXPECT_FALSE(engine::prefs().hasKey(PrefsContainer::LEVELS_PASSED_AMOUNT));
    EXPECT_FALSE(engine::prefs().hasKey(PrefsContainer::LAST_LEVEL));
    RunSeconds(3.1f);
    EXPECT_EQ(ui.panels.back(), UIPanelType::Failed);
    // InitBattle hands the controller no price system, so there is no level reward to take a share
    // of.
    EXPECT_EQ(ui.loseAmounts, std::vector<int>{0}) << "no level reward known, nothing to pay";
}

// The level counted, the next level and the reward are one save when the
// battle ends: a run stopped before the result panel pays is paid at its
// next start, once.
TEST_F(BattleControllerTest, AWonLevelIsSavedWithItsRewardWhichTheNextStartPaysOnceWhenThePanelDidNot) {
    CostGradesCalculationSystem prices;
    engine::prefs().setInt(PrefsContainer::MONEY_AMOUNT, 500);
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 30.f}, RangedConfig());
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig());
    // The set-up is written out here because InitBattle passes no price system, and without one
    // the reward would be 0. The navigation mesh is built first, as InitBattle does.
    engine::Navigation::current()->buildNavMesh();
    battle.Init(nullptr, &finder, &ui, runner, &factory, nullptr, &prices, nullptr, {}, levels.get());
    player->Init(&finder, runner, &factory, &battle, &ui, nullptr, false, UnitType::Soldier, 0, nullptr, 1);
    StartBattle({player});
    enemy->GetDamage(100.f, {}, false);
    ASSERT_EQ(ui.winAmounts.size(), 1u);
    const int reward = ui.winAmounts[0];
    // With no level passed yet the reward is 100 + 0 + R, and R is at least 85.
    EXPECT_GE(reward, 185);
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::LEVELS_PASSED_AMOUNT), 1);
    EXPECT_EQ(engine::prefs().getInt(PrefsContainer::LEVEL_REWARD_TO_PAY), reward);

    // Each temporary MoneySystem stands for a new start. The first adds the saved reward to the
    // 500 and removes the key; the second finds no key and reads the same sum. No frame has run
    // since the victory, so the panel had no chance to pay.
    EXPECT_EQ(MoneySystem().CurrentMoney(), 500 + reward);
    EXPECT_EQ(MoneySystem().CurrentMoney(), 500 + reward) << "paid once";
    EXPECT_FALSE(engine::prefs().hasKey(PrefsContainer::LEVEL_REWARD_TO_PAY));
}

struct RewardCase {
    int totalHealth;
    int dealt;
    int minimum, maximum;  // the level reward is 100 + 92 per level passed + R, R in [85, 100)
};

TEST_F(BattleControllerTest, ALostBattlePaysTheShareOfTheEnemyHealthDestroyed) {
    CostGradesCalculationSystem prices;
    // With no level passed the full reward is 185 to 199. Half the health destroyed pays 92 to 99,
    // and 900 dealt out of 200 pays no more than the full reward. A total of 0 pays nothing,
    // whatever was dealt.
    const std::vector<RewardCase> cases = {{0, 0, 0, 0},       {0, 50, 0, 0},        {200, 0, 0, 0},
                                           {200, 100, 92, 99}, {200, 200, 185, 199}, {200, 900, 185, 199}};
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.dealt) + " of " + std::to_string(c.totalHealth));
        // Each case has its own parent object, so destroying it at the end of the loop clears that
        // case's unit.
        engine::Object* arena = engine_.scenes().activeScene().createObject("Arena");
        DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig(), arena);
        battle.Init(nullptr, nullptr, &ui, runner, &factory, nullptr, &prices, nullptr, {}, levels.get());
        player->Init(nullptr, runner, &factory, &battle, &ui, nullptr, false, UnitType::Soldier, 0, nullptr, 1);
        // No enemies are placed, so the totals are fed in directly. This has to follow
        // battle.Init, which prepares the same controller anew for each case.
        battle.AddEnemyHealthAmount(c.totalHealth);
        battle.DetectDamageOnEmemy(c.dealt);
        battle.StartBattle({player});
        ui.loseAmounts.clear();
        // Removes what the previous case saved, so the value compared below can only come from
        // this defeat.
        engine::prefs().deleteKey(PrefsContainer::LEVEL_REWARD_TO_PAY);
        // Taking out the only player unit ends the battle as a defeat at once, without any
        // fighting.
        battle.RemoveUnit(player, TeamIndex::Player);
        ASSERT_EQ(ui.loseAmounts.size(), 1u);
        EXPECT_EQ(engine::prefs().getInt(PrefsContainer::LEVEL_REWARD_TO_PAY), ui.loseAmounts[0])
            << "kept for the panel with the battle's end";
        EXPECT_GE(ui.loseAmounts[0], c.minimum);
        EXPECT_LE(ui.loseAmounts[0], c.maximum);
        engine_.destroy(arena);
        RunFrames(1);
    }
}

}  // namespace
}  // namespace game::testing
