// The behaviour of player bodies and enemy soldiers: the start delay, the
// attack rhythm and what a blow or a projectile deals, the larger reach
// against a boss, a target lost while an attack waits, marching on, the
// victory that the start delay does not undo, the animator's view of it all,
// and the enemies' sleep and march.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "game/battle/i_enemy_building.h"
#include "game/battle/states/player_unit_attacking_state.h"
#include "game/battle/states/player_unit_victory_state.h"
#include "game/battle/unit_animator_start_values_setter.h"
#include "tests/game/battle/battle_fixture.h"

namespace game::testing {

// A participant that stands still and writes down the hits it takes; as an
// enemy building, the battle controller takes it into the enemy list.
class FakeTarget : public ITargettable, public IEnemyBuilding {
    ENGINE_REFLECTED(FakeTarget)
public:
    // Offers no reflected fields; the tests write the public members directly.
    static void describe(engine::Fields<FakeTarget>&) {}

    // Dead only when a test says so. Hits never change this flag, so a target can take blows for
    // as long as a test needs.
    bool IsDead() const override { return dead; }
    engine::Transform& GetTransform() override { return transform(); }
    engine::Transform& GetShootTargetPoint() override { return transform(); }
    void RequestState(const StateRequest&) override {}
    void Tick() override {}
    void LateTick() override {}
    // Keeps the amount of a hit and drops its direction and flag. The order of the entries is the
    // order in which the hits landed, which HitTimes relies on.
    void GetDamage(float damage, glm::vec3, bool) override { hits.push_back(damage); }
    void SetFreeze(float) override {}
    // There is no separate receiver, so a hit is recorded only if it comes through GetDamage on
    // the target itself.
    IDamagable* DamageReceiver() override { return nullptr; }
    bool IsAggrable() const override { return false; }
    int GetHealthAmount() const override { return 1000; }
    bool IsBoss() const override { return boss; }
    void TriggerMovement() override {}
    // Counts how often the target was picked, which is kept apart from the hits: three blows on
    // one target still mean a count of 1.
    void SetAttacked() override { ++attacked; }
    void InitForBattle(const EnemyBuildingCollaborators&) override {}

    bool boss = false;
    bool dead = false;
    int attacked = 0;
    std::vector<float> hits;
};

ENGINE_REGISTER(FakeTarget)

namespace {

class UnitStatesTest : public BattleTest {
protected:
    // A target standing in the enemy list at `position`.
    FakeTarget* AddTarget(glm::vec3 position, bool boss = false) {
        // The target hangs under the enemies' container, where the battle controller finds it
        // during Init. A target must therefore be added before the battle is set up.
        engine::Object* object = enemiesContainer->createChild("Target");
        object->transform().setPosition(position);
        auto* target = object->addComponent<FakeTarget>();
        target->boss = boss;
        return target;
    }
    // Frames of battle until `done` holds, at most `limit`; the count.
    template <class F>
    int FramesUntil(F done, int limit) {
        // The condition is tested after a frame has run, so one that already holds still costs a
        // frame and gives 1. Running out of frames gives -1, which is why callers check for a
        // result above 0.
        for (int frame = 1; frame <= limit; ++frame) {
            RunFrames(1);
            if (done()) return frame;
        }
        return -1;
    }
    // The frame times (seconds since the battle started) of the target's hits.
    std::vector<float> HitTimes(FakeTarget& target, float seconds) {
        std::vector<float> times;
        std::size_t seen = 0;
        // Time is counted from the call, so it equals battle time only when the call directly
        // follows StartBattle. The frame count is rounded down.
        for (int frame = 1; frame <= static_cast<int>(seconds / FRAME); ++frame) {
            RunFrames(1);
            // The index seen marks the hits already timed. Several hits landing in one frame all
            // get that frame's time, and none is counted twice.
            for (; seen < target.hits.size(); ++seen) times.push_back(static_cast<float>(frame) * FRAME);
        }
        return times;
    }
};

std::shared_ptr<UnitConfig> StandingConfig(bool hasWeapon, float attackingSpeed, float delay) {
    // With a movement speed of 0 the unit fights from where it was placed, so the test alone
    // decides the distance. AttackingSpeed is the time between attacks in seconds: a larger value
    // means slower attacks.
    auto config = RangedConfig();
    config->HasWeapon = hasWeapon;
    config->AttackingSpeed = attackingSpeed;
    config->DelayBeforeSpawnProjectile = delay;
    config->Damage = 40.f;
    config->AttackingRadius = 8.f;
    config->MovementSpeed = 0.f;
    return config;
}

TEST_F(UnitStatesTest, TheFirstAttackComesOneIntervalAfterReachingRangeAndEachLandsAfterItsDelay) {
    FakeTarget* target = AddTarget({0.f, 0.f, 5.f});
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, StandingConfig(false, 2.f, 0.3f));
    InitBattle({player});
    StartBattle({player});
    // Sets off at 1 s, sees the target in its first march frame and stands in
    // range in that frame's late update: T = 1 s.
    const std::vector<float> times = HitTimes(*target, 7.5f);
    // The hits are due at about 3.3, 5.3 and 7.3 s. The window of 7.5 s holds these three and ends
    // well before a fourth at 9.3 s.
    ASSERT_EQ(times.size(), 3u);
    // To within the frames a timer and a wait take to be looked at.
    EXPECT_NEAR(times[0], 1.f + 2.f + 0.3f, 4 * FRAME);
    // The delay of 0.3 s shifts all the hits alike and so drops out of the gaps. A gap near 2.3 s
    // would mean that the interval starts only when a blow lands.
    EXPECT_NEAR(times[1] - times[0], 2.f, 3 * FRAME);
    EXPECT_NEAR(times[2] - times[1], 2.f, 3 * FRAME);
    EXPECT_EQ(target->attacked, 1) << "picked as a target once";
}

// One kind of squad and the damage expected from its first hit.
struct ShareCase {
    bool hasWeapon;
    int bodies;
    float perHit;
};

TEST_F(UnitStatesTest, ABlowDealsTheKindsDamageAndAProjectileABodysShare) {
    // The config's damage is 40. A melee blow deals all of it whatever the squad's size, while a
    // projectile deals 40 / 4 = 10 for four bodies and 40 / 1 = 40 for one.
    for (const ShareCase& c : std::vector<ShareCase>{{false, 4, 40.f}, {true, 4, 10.f}, {true, 1, 40.f}}) {
        SCOPED_TRACE(std::string(c.hasWeapon ? "ranged" : "melee") + " squad of " + std::to_string(c.bodies));
        engine::Object* arena = engine_.scenes().activeScene().createObject("Arena");
        FakeTarget* target = AddTarget({0.f, 0.f, 5.f});
        DefaultUnit* player =
            AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, StandingConfig(c.hasWeapon, 0.5f, 0.f), arena);
        // A new controller and finder for each case keep the units and targets of the previous
        // case out of this one.
        BattleControllerSystem fresh;
        TargetFinder freshFinder;
        fresh.Init(nullptr, &freshFinder, &ui, runner, &factory, nullptr, nullptr, nullptr, {}, levels.get());
        // Called directly because the last argument, the number of bodies in the squad, changes
        // from case to case and sets a projectile's share.
        player->Init(&freshFinder, runner, &factory, &fresh, &ui, nullptr, false, UnitType::Soldier, 0, nullptr,
                     c.bodies);
        fresh.StartBattle({player});
        // The fresh controller has to be driven by hand: Update before the engine's frame and
        // LateUpdate after it. The loop ends at the first hit, or after 300 frames if none lands.
        for (int frame = 0; frame < 300 && target->hits.empty(); ++frame) {
            fresh.Update();
            RunFrames(1);
            fresh.LateUpdate();
        }
        ASSERT_FALSE(target->hits.empty());
        EXPECT_FLOAT_EQ(target->hits[0], c.perHit);
        // Destroying the arena takes the player with it, but the target sits under the enemies'
        // container and needs its own call. The extra frame runs while the controller and finder
        // still exist.
        engine_.destroy(arena);
        engine_.destroy(&target->object());
        RunFrames(1);
    }
}

struct ReachCase {
    bool boss;
    float distance;
    bool attacks;
};

TEST_F(UnitStatesTest, ABossIsAttackedFromFurtherAway) {
    // Attack radius 4: 16 against ordinary targets, 24 against a boss.
    const std::vector<ReachCase> cases = {
        {false, 3.95f, true}, {false, 4.05f, false}, {true, 4.85f, true}, {true, 4.95f, false}};
    // The limits are squared distances. 3.95 gives 15.6 and is inside 16, while 4.05 gives 16.4
    // and is not. For a boss 4.85 gives 23.5, inside 24, and 4.95 gives 24.5, outside. The edges
    // are thus at 4 and about 4.9.
    for (const ReachCase& c : cases) {
        SCOPED_TRACE((c.boss ? "boss at " : "soldier at ") + std::to_string(c.distance));
        engine::Object* arena = engine_.scenes().activeScene().createObject("Arena");
        FakeTarget* target = AddTarget({0.f, 0.f, c.distance}, c.boss);
        // The unit cannot move, so the distance under test stays as placed. The short interval and
        // zero delay bring a hit soon after the start delay, if one comes at all.
        auto config = StandingConfig(false, 0.1f, 0.f);
        config->AttackingRadius = 4.f;
        DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, config, arena);
        BattleControllerSystem fresh;
        TargetFinder freshFinder;
        fresh.Init(nullptr, &freshFinder, &ui, runner, &factory, nullptr, nullptr, nullptr, {}, levels.get());
        player->Init(&freshFinder, runner, &factory, &fresh, &ui, nullptr, false, UnitType::Soldier, 0, nullptr, 1);
        fresh.StartBattle({player});
        // There is no early exit, because the cases that expect no attack need the whole run to
        // show that nothing lands.
        for (int frame = 0; frame < 150; ++frame) {
            fresh.Update();
            RunFrames(1);
            fresh.LateUpdate();
        }
        EXPECT_EQ(!target->hits.empty(), c.attacks);
        engine_.destroy(arena);
        engine_.destroy(&target->object());
        RunFrames(1);
    }
}

TEST_F(UnitStatesTest, ATargetLostWhileTheAttackWaitsCancelsItAndTheUnitMarchesToTheNext) {
    FakeTarget* first = AddTarget({0.f, 0.f, 5.f});
    FakeTarget* second = AddTarget({0.f, 0.f, 14.f});
    auto config = StandingConfig(false, 1.f, 0.5f);
    config->MovementSpeed = 5.f;
    config->AttackingRadius = 6.f;
    // The second target at 14 lies outside this radius from the starting point, so the unit has to
    // march about 4 before it notices it and about 8 before it can strike.
    config->AggroRadius = 10.f;
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, config);
    InitBattle({player});
    StartBattle({player});
    // The first attack begins about 1 s after standing in range; it lands 0.5 s later.
    RunSeconds(2.2f);
    ASSERT_EQ(StateOf(*player), "PlayerUnitAttackingState");
    // At 2.2 s the attack has begun but its blow is due only at about 2.5 s, so the target is lost
    // in between.
    ASSERT_TRUE(first->hits.empty());
    // The flag alone tells the controller nothing, since this fake raises no event on death. The
    // target is therefore also taken off the enemy list by hand.
    first->dead = true;
    battle.RemoveUnit(first, TeamIndex::Enemy);
    RunFrames(1);
    EXPECT_EQ(StateOf(*player), "PlayerUnitMovementState") << "leaves at the next late update";
    // Runs on to about 3.2 s, well past the moment when the cancelled blow would have landed.
    RunSeconds(1.f);
    EXPECT_TRUE(first->hits.empty()) << "the waiting blow never lands";
    // Marching on, it finds the second target and, its timer long run out,
    // strikes as soon as it stands in range.
    const int arrived = FramesUntil([&] { return !second->hits.empty(); }, 600);
    ASSERT_GT(arrived, 0);
    EXPECT_EQ(StateOf(*player), "PlayerUnitAttackingState");
    EXPECT_EQ(dynamic_cast<const PlayerUnitAttackingState*>(player->StateMachine()->GetActiveState())->Target(),
              second);
}

TEST_F(UnitStatesTest, AVictoryInTheFirstSecondIsNotUndoneByTheStartDelay) {
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 40.f}, RangedConfig());
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig());
    InitBattle({player});
    StartBattle({player});
    EXPECT_EQ(StateOf(*player), "PlayerUnitStartBattleState");
    RunSeconds(0.5f);
    // Kills the only enemy halfway through the start delay. The victory state is expected straight
    // from this call, with no frame in between.
    enemy->GetDamage(1000.f, {}, false);
    EXPECT_EQ(StateOf(*player), "PlayerUnitVictoryState");
    // Brings the battle to 1.5 s, past the end of the start delay at 1 s, where a leftover timer
    // would send the unit marching.
    RunSeconds(1.f);
    EXPECT_EQ(StateOf(*player), "PlayerUnitVictoryState");
    EXPECT_FALSE(player->object().getComponent<engine::NavAgent>()->enabled());
}

// An animator with the parameters the behaviour drives and one layer per
// unit type.
std::shared_ptr<engine::AnimatorController> UnitAnimator() {
    auto controller = std::make_shared<engine::AnimatorController>();
    using T = engine::AnimatorParameterType;
    controller->parameters = {{"IsMoving", T::Bool, 0},
                              {"IsShooting", T::Bool, 0},
                              {"ShootTrigger", T::Trigger, 0},
                              {"VictoryTrigger", T::Trigger, 0},
                              {"AnimationsRandomness", T::Float, 0},
                              {"VictoryAnimationsAmount", T::Int, 2},
                              {"IdleAnimations", T::Float, 0},
                              {"UnitType", T::Int, 0}};
    // The layers follow the order of the enum, so a layer's index matches the unit type's value.
    // The test below relies on this when it expects layer 2 for Artillery.
    for (const auto& [type, name] : enumNames(UnitType{})) {
        engine::AnimatorLayer layer;
        layer.name = name;
        layer.states = {{"Idle", nullptr, 1.f}};
        controller->layers.push_back(layer);
    }
    return controller;
}

TEST_F(UnitStatesTest, TheAnimatorShowsTheLookTheMarchTheHeldFireAndTheVictory) {
    FakeTarget* target = AddTarget({0.f, 0.f, 5.f});
    auto config = StandingConfig(true, 0.5f, 0.f);
    // In this mode firing is a flag that stays on during the attack, which is what the checks for
    // IS_SHOOTING_HASH follow.
    config->ShootingType = ShootingType::Bool;
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, config);
    auto* animator = player->object().addComponent<engine::Animator>();
    animator->setController(UnitAnimator());
    player->object().addComponent<UnitAnimatorStartValuesSetter>();
    InitBattle({});
    // The player is left out of InitBattle and set up here, because the test needs the Artillery
    // type. The animator, its controller and the start values component are already in place, so
    // this Init can fill them.
    player->Init(&finder, runner, &factory, &battle, &ui, nullptr, false, UnitType::Artillery, 3, nullptr, 1);
    for (int layer = 0; layer < animator->layerCount(); ++layer)
        EXPECT_FLOAT_EQ(animator->layerWeight(layer), layer == 2 ? 1.f : 0.f) << layer;
    EXPECT_EQ(animator->getInteger(engine::Animator::paramId("UnitType")), 2);
    const float idle = animator->getFloat(engine::Animator::paramId("IdleAnimations"));
    EXPECT_TRUE(idle == 0.f || idle == 1.f || idle == 2.f) << idle;

    StartBattle({player});
    RunSeconds(1.f);
    EXPECT_FALSE(animator->getBool(UnitAnimatorData::IS_SHOOTING_HASH));
    // Stops at the first frame in the attacking state, so the march flag is checked right after
    // the change. The result is not used, because the checks that follow fail if the state was
    // never reached.
    FramesUntil([&] { return StateOf(*player) == "PlayerUnitAttackingState"; }, 30);
    EXPECT_FALSE(animator->getBool(UnitAnimatorData::IS_MOVING_HASH)) << "stopped in range";
    FramesUntil([&] { return animator->getBool(UnitAnimatorData::IS_SHOOTING_HASH); }, 60);
    EXPECT_TRUE(animator->getBool(UnitAnimatorData::IS_SHOOTING_HASH)) << "held while attacking";
    // Here only the flag is set and the target stays on the enemy list. The attacking unit has to
    // notice the death by itself in the next frame.
    target->dead = true;
    RunFrames(1);
    EXPECT_EQ(StateOf(*player), "PlayerUnitMovementState");
    EXPECT_FALSE(animator->getBool(UnitAnimatorData::IS_SHOOTING_HASH)) << "released on leaving";
    EXPECT_TRUE(animator->getBool(UnitAnimatorData::IS_MOVING_HASH));

    // Enters the state directly, without ending the battle, and reads the trigger before another
    // frame can use it up.
    player->EnterToState<PlayerUnitVictoryState>();
    EXPECT_TRUE(animator->getBool(UnitAnimatorData::VICTORY_TRIGGER_HASH));
    // The controller sets VictoryAnimationsAmount to 2, so the valid picks are 0 and 1.
    const float pick = animator->getFloat(UnitAnimatorData::ANIMATION_RANDOMNESS_HASH);
    EXPECT_TRUE(pick == 0.f || pick == 1.f) << "one of the animator's two victory animations: " << pick;
}

TEST_F(UnitStatesTest, AnEnemyNobodyDisturbsSleepsAndAWokenOneMarchesStraightAlongMinusZ) {
    auto sleeperConfig = RangedConfig();
    // The sleeper starts about 21.5 from the player, and the march brings the army to about 8,
    // deep inside this radius of 20. It must sleep on all the same.
    sleeperConfig->AggroRadius = 20.f;
    DefaultUnit* sleeper = AddUnit(TeamIndex::Enemy, {8.f, 0.f, 20.f}, sleeperConfig);
    DefaultUnit* walker = AddUnit(TeamIndex::Enemy, {-30.f, 0.f, 60.f}, RangedConfig());
    auto playerConfig = RangedConfig();
    playerConfig->AggroRadius = 3.f;  // passes the sleeper at 8 without noticing it
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, playerConfig);
    InitBattle({player});
    StartBattle({player});
    const glm::vec3 sleeperAt = sleeper->transform().position();
    // Wakes the walker without an attack. It starts at z = 60 and must be below 40 after 8 s, with
    // its x almost unchanged.
    walker->TriggerMovement();
    const float walkerX = walker->transform().position().x;
    RunSeconds(8.f);
    EXPECT_EQ(StateOf(*sleeper), "PlayerUnitIdleState");
    EXPECT_LT(glm::distance(sleeper->transform().position(), sleeperAt), 0.5f) << "only pushed aside, if at all";
    EXPECT_GT(player->transform().position().z, sleeperAt.z) << "the army passed it";
    EXPECT_EQ(StateOf(*walker), "EnemyUnitMovementState");
    EXPECT_LT(walker->transform().position().z, 60.f - 20.f);
    EXPECT_NEAR(walker->transform().position().x, walkerX, 0.5f) << "no turn toward the army off to the side";
}

TEST_F(UnitStatesTest, AnEnemyThatMarchedPastTheArmyToTheFieldsEndTurnsToTheNearestPlayerUnit) {
    DefaultUnit* walker = AddUnit(TeamIndex::Enemy, {-30.f, 0.f, -5.f}, RangedConfig());
    auto playerConfig = StandingConfig(true, 1.f, 0.f);
    playerConfig->AggroRadius = 3.f;  // never notices the walker on its own
    DefaultUnit* player = AddUnit(TeamIndex::Player, {20.f, 0.f, 60.f}, playerConfig);
    InitBattle({player});
    StartBattle({player});
    walker->TriggerMovement();
    RunSeconds(8.f);
    // Has to hold before the search below means anything: the walker must first have gone from z =
    // -5 to the far end, away from the player at z = 60.
    ASSERT_LT(walker->transform().position().z, -24.f) << "marched straight to the end of the field";
    const float aggro = RangedConfig()->AggroRadius;
    // The player has a movement speed of 0, so the gap can close only if the walker turns back.
    // Coming within its own aggro radius proves that it did.
    const int frames = FramesUntil(
        [&] { return glm::distance(walker->transform().position(), player->transform().position()) < aggro; },
        static_cast<int>(40.f / FRAME));
    EXPECT_GT(frames, 0) << "the walker stood at the field's end and the battle could never end";
}

TEST_F(UnitStatesTest, APlayerUnitThatReachedItsGoalPastASleeperTurnsToIt) {
    auto sleeperConfig = RangedConfig();
    sleeperConfig->AggroRadius = 1.f;  // never wakes by itself
    // Stands 25 to the side of the player's straight path, far outside the player's radius of 3,
    // so the march alone does not bring them together.
    DefaultUnit* sleeper = AddUnit(TeamIndex::Enemy, {25.f, 0.f, 30.f}, sleeperConfig);
    auto playerConfig = RangedConfig();
    playerConfig->AggroRadius = 3.f;  // passes the sleeper without noticing it
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, playerConfig);
    InitBattle({player});
    StartBattle({player});
    // The sleeper stays where it is, so getting within 3 of it, down from about 39 at the start,
    // takes a turn by the player. The limit of 90 s leaves time to reach the goal first and then
    // walk back.
    const int frames = FramesUntil(
        [&] { return glm::distance(sleeper->transform().position(), player->transform().position()) < 3.f; },
        static_cast<int>(90.f / FRAME));
    EXPECT_GT(frames, 0) << "the army stood at its goal and the battle could never end";
}

}  // namespace
}  // namespace game::testing
