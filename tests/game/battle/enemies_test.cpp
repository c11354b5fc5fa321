// The enemy side's own pieces: the zone band and its single alarm, and the
// soldiers standing on a tower (reach enlarged by height, a random first
// shot, a share of the tower's damage, the fall with the tower).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/battle/enemy_zone.h"
#include "game/battle/states/enemy_on_tower_attacking_state.h"
#include "game/battle/states/enemy_on_tower_death_state.h"
#include "game/battle/states/player_unit_victory_state.h"
#include "game/battle/tower_config.h"
#include "tests/game/battle/battle_fixture.h"

namespace game::testing {
namespace {

// Adds a zone whose two marker handles are set by hand. The tests create the zone and the enemies
// first and call InitBattle after that, and only then look at the zone's members.
class EnemiesTest : public BattleTest {
protected:
    EnemyZone* AddZone(float z0, float z1) {
        engine::Object* object = engine_.scenes().activeScene().createObject("Zone");
        engine::Object* l0 = object->createChild("L0");
        engine::Object* l1 = object->createChild("L1");
        // The markers stand far out on either side in x, and the soldiers of these tests stand
        // between them, so that z alone decides who belongs to the zone.
        l0->transform().setPosition({100.f, 0.f, z0});
        l1->transform().setPosition({-100.f, 0.f, z1});
        auto* zone = object->addComponent<EnemyZone>();
        SetField(*zone, "_l0", engine::Handle<engine::Object>(l0));
        SetField(*zone, "_l1", engine::Handle<engine::Object>(l1));
        return zone;
    }
};

// The first marker is at 40 and the second at 20, the reverse of the other test. Of the five
// soldiers those at 20, 30 and 40 count, while 19.99 and 40.01 fall just outside.
TEST_F(EnemiesTest, AZoneIsTheBandBetweenItsMarkersEndsIncludedWhateverTheirOrder) {
    EnemyZone* zone = AddZone(40.f, 20.f);
    for (float z : {19.99f, 20.f, 30.f, 40.f, 40.01f}) AddUnit(TeamIndex::Enemy, {50.f, 0.f, z}, RangedConfig());
    InitBattle({});
    EXPECT_EQ(zone->MemberCount(), 3u);
}

// The soldiers at 25, 30 and 35 lie in the band from 20 to 40. The one at 60 lies beyond it, and
// its idle state shows that the alarm ends at the band.
TEST_F(EnemiesTest, AZoneWakesItsUndisturbedMembersOnceOnTheFirstAttack) {
    EnemyZone* zone = AddZone(20.f, 40.f);
    DefaultUnit* attacked = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 25.f}, RangedConfig());
    DefaultUnit* second = AddUnit(TeamIndex::Enemy, {3.f, 0.f, 30.f}, RangedConfig());
    DefaultUnit* third = AddUnit(TeamIndex::Enemy, {-3.f, 0.f, 35.f}, RangedConfig());
    DefaultUnit* outside = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 60.f}, RangedConfig());
    InitBattle({});
    third->SetAttacked();  // disturbed before: not aggrable any more
    third->GoToIdle();

    attacked->SetAttacked();
    EXPECT_TRUE(zone->IsZoneTriggered());
    EXPECT_EQ(StateOf(*attacked), "EnemyUnitMovementState");
    EXPECT_EQ(StateOf(*second), "EnemyUnitMovementState") << "woken by its zone";
    EXPECT_EQ(StateOf(*third), "PlayerUnitIdleState") << "already disturbed: the alarm passes it";
    EXPECT_EQ(StateOf(*outside), "PlayerUnitIdleState");

    // A second member attacked later, even in the same frame: the zone is spent.
    third->GoToIdle();
    // The third soldier is idle just before this call, so a change in its state could come only
    // from the attack on the second.
    second->SetAttacked();
    EXPECT_EQ(StateOf(*third), "PlayerUnitIdleState");
    // The zone woke the second without disturbing it: its first own attack wakes it anew.
    EXPECT_EQ(StateOf(*second), "EnemyUnitMovementState");
    EXPECT_FALSE(second->IsAggrable());
}

// Six soldiers stand on one tower facing a single player that neither moves nor notices anyone.
// Distances therefore change only through PlacePlayer, and health is lost only to the soldiers or
// to the test itself.
class TowerTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The total of 120 is split among six soldiers, 20 each. The factor 2 turns the aggro
        // radius of 5 into 10, and the squared attacking radius of 16 into 32.
        tower.TotalDamage = 120.f;
        tower.ChildUnitsHeightAttackingRadiusKoef = 2.f;
        auto config = RangedConfig();
        config->AggroRadius = 5.f;
        config->AttackingRadius = 4.f;
        config->AttackingSpeed = 3.f;
        engine::Object* top = engine_.scenes().activeScene().createObject("Tower");
        top->transform().setPosition({0.f, 0.f, 30.f});
        // The soldiers are 0.05 apart, so the last is 0.25 off in x. At a distance of 5.6 that
        // makes 31.36 + 0.06 = 31.42, still under 32, so all six reach the player.
        for (int i = 0; i < 6; ++i)
            soldiers.push_back(AddUnit(TeamIndex::Enemy, {static_cast<float>(i) * 0.05f, 5.f, 30.f}, config, top));
        auto still = RangedConfig();
        still->MovementSpeed = 0.f;
        still->AggroRadius = 0.f;
        // With 20 lost per shot, 10000 health outlasts all the shots a test counts.
        still->HP = 10000.f;
        player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, still);
        InitBattle({player});
        // This second Init follows the general one in InitBattle and comes before the battle
        // starts. It hands each soldier its tower and the number six by which the tower's damage
        // is divided.
        for (DefaultUnit* soldier : soldiers)
            soldier->Init(&finder, runner, &factory, &battle, &ui, nullptr, true, UnitType::Soldier, -1, &tower, 6);
        StartBattle({player});
    }
    // Frames of battle with the tower ticking its soldiers, as towers do.
    void TowerFrames(int frames) {
        // The soldiers are ticked by hand around each engine frame: Tick before it, LateTick after
        // it.
        for (int i = 0; i < frames; ++i) {
            for (DefaultUnit* soldier : soldiers) soldier->Tick();
            RunFrames(1);
            for (DefaultUnit* soldier : soldiers) soldier->LateTick();
        }
    }
    // The distance is measured along z from the tower at 30, so 9.5 puts the player at z = 20.5.
    // The height of 5 is not part of it. One frame then runs without ticking the soldiers by hand.
    void PlacePlayer(float planarDistance) {
        player->transform().setPosition({0.f, 0.f, 30.f - planarDistance});
        RunFrames(1);
    }

    TowerConfig tower;
    std::vector<DefaultUnit*> soldiers;
    DefaultUnit* player = nullptr;
};

TEST_F(TowerTest, TowerSoldiersSeeTwiceAsFarShootFromTheirHeightAndShareTheTowersDamage) {
    EXPECT_EQ(StateOf(*soldiers[0]), "EnemyOnTowerIdleState");
    PlacePlayer(10.5f);
    TowerFrames(2);
    EXPECT_EQ(StateOf(*soldiers[0]), "EnemyOnTowerIdleState") << "outside twice the aggro radius";
    PlacePlayer(9.5f);
    TowerFrames(1);
    ASSERT_EQ(StateOf(*soldiers[0]), "EnemyOnTowerAttackingState");
    // The assertion on the state's name stops the test first, so the cast is reached only in the
    // attacking state.
    const auto* attacking =
        dynamic_cast<const EnemyOnTowerAttackingState*>(soldiers[0]->StateMachine()->GetActiveState());
    EXPECT_EQ(attacking->Target(), player);
    EXPECT_FLOAT_EQ(attacking->Damage(), 20.f) << "120 shared by 6";

    // 4 squared times 2 is 32: shots from 5.6 (31.4), none from 5.7 (32.5).
    const float health = player->DamageReceiver()->GetCurrentHealth();
    // The 240 frames make 4 s, longer than the attack period of 3 s, so a soldier within reach
    // would have fired at least once.
    PlacePlayer(5.7f);
    TowerFrames(240);
    EXPECT_EQ(player->DamageReceiver()->GetCurrentHealth(), health);
    // Entering the state anew puts all six at its beginning together, so the hit times below are
    // counted from a common start.
    for (DefaultUnit* soldier : soldiers) soldier->EnterToState<EnemyOnTowerAttackingState>();
    PlacePlayer(5.6f);
    std::vector<float> hitTimes;
    float last = player->DamageReceiver()->GetCurrentHealth();
    // The 400 frames make about 6.7 s, enough for a first round within 3 s and a second one within
    // 6 s, flights included.
    for (int frame = 1; frame <= 400; ++frame) {
        TowerFrames(1);
        const float now = player->DamageReceiver()->GetCurrentHealth();
        // Several shots can land in one frame, so the loss is split into portions of 20: a loss of
        // 40 adds two hit times. The bound of 1 keeps float rounding from adding another.
        for (float lost = last - now; lost > 1.f; lost -= 20.f) hitTimes.push_back(static_cast<float>(frame) * FRAME);
        last = now;
    }
    // Each soldier's first shot comes at a random moment of the first 3 s
    // (plus the flight), then one every 3 s: 6 shots, then 6 more.
    ASSERT_GE(hitTimes.size(), 12u);
    const auto firstRound = std::count_if(hitTimes.begin(), hitTimes.end(), [](float t) { return t <= 3.3f; });
    EXPECT_EQ(firstRound, 6);
    EXPECT_GT(hitTimes[5] - hitTimes[0], 0.5f) << "the soldiers do not fire in step";
    // The seventh hit is the second shot of the soldier that fired first. The player stands still,
    // so both flights take equally long and the gap is the attack period, give or take three
    // frames.
    EXPECT_NEAR(hitTimes[6] - hitTimes[0], 3.f, 3 * FRAME);
}

TEST_F(TowerTest, TowerSoldiersReturnToWatchWhenTheTargetDiesCelebrateAndFallWithTheTower) {
    PlacePlayer(5.f);
    TowerFrames(1);
    ASSERT_EQ(StateOf(*soldiers[0]), "EnemyOnTowerAttackingState");
    // A million damage is far above the player's 10000 health, so this one hit kills it.
    player->GetDamage(1e6f, {}, false);
    TowerFrames(1);
    EXPECT_EQ(StateOf(*soldiers[0]), "EnemyOnTowerIdleState");
    soldiers[1]->EnterToState<PlayerUnitVictoryState>();
    EXPECT_EQ(StateOf(*soldiers[1]), "PlayerUnitVictoryState");

    // The handle is taken before the fall because the object is destroyed later, and alive() can
    // still be asked then.
    const engine::Handle<engine::Object> fallen(&soldiers[2]->object());
    soldiers[2]->EnterToState<EnemyOnTowerDeathState>(glm::vec3(1.f, 0.f, 0.f));
    EXPECT_EQ(fallen->parent(), nullptr) << "off the tower at once";
    // The fall takes 5 + 1 = 6 s in all. The checks at 5.8 s and 6.2 s stand on either side of
    // that moment.
    RunSeconds(5.8f);
    EXPECT_TRUE(fallen.alive());
    RunSeconds(0.4f);
    EXPECT_FALSE(fallen.alive()) << "5 s on the ground, then one second of sinking";
}

}  // namespace
}  // namespace game::testing
