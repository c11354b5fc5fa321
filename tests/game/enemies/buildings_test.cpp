// The enemy's buildings in a small battle: the soldiers on the fortress's
// towers share its damage, every hit is reported in full, the collapse
// breaks every tower and may win the battle, and a free-standing tower
// breaks, sinks and goes; each building's fall has its sound.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "game/battle/tower_config.h"
#include "game/enemies/destroyable_tower.h"
#include "game/enemies/fortress.h"
#include "game/enemies/fortress_tower.h"
#include "game/feedback/audio_container.h"
#include "game/feedback/audio_system.h"
#include "tests/game/battle/battle_fixture.h"

namespace game::testing {
namespace {

// Fractional health is allowed, and some tests use it to show that totals are cut to whole
// numbers.
std::shared_ptr<TowerConfig> Tower(float hp, float totalDamage) {
    auto config = std::make_shared<TowerConfig>();
    config->HP = hp;
    config->TotalDamage = totalDamage;
    return config;
}

class BuildingsTest : public BattleTest {
protected:
    // A building part that can be swapped: intact or breaking.
    engine::Object* Part(engine::Object& parent, const std::string& name) {
        engine::Object* part = parent.createChild(name);
        part->addComponent<engine::Animator>();
        return part;
    }
    // Builds the tower as a child of the fortress and its soldiers as children of the tower, so
    // both can be found through the hierarchy. Without `own` the tower keeps no config of its own
    // and depends on the one its fortress uses.
    FortressTower* AddFortressTower(engine::Object& fortress, glm::vec3 position, int soldiers,
                                    std::shared_ptr<TowerConfig> own = nullptr) {
        engine::Object* object = fortress.createChild("Tower");
        // A world position, set after the object got its parent, so the tests give towers and
        // fortress in the same coordinates.
        object->transform().setPosition(position);
        auto* tower = object->addComponent<FortressTower>();
        SetField(*tower, "_towerMesh_FULL", engine::Handle<engine::Object>(Part(*object, "Full")));
        SetField(*tower, "_towerMesh_BREAK", engine::Handle<engine::Object>(Part(*object, "Break")));
        if (own) SetField(*tower, "_config", std::move(own));
        // The soldiers stand in a row 4 units above the tower's foot, the first one a unit to the
        // left of its centre.
        for (int i = 0; i < soldiers; ++i)
            AddUnit(TeamIndex::Enemy, position + glm::vec3(float(i) - 1.f, 4.f, 0.f), RangedConfig(), object);
        return tower;
    }
    // The fortress goes under the enemies' container. The lone tower that a later test puts under
    // a holder of its own has to be initialised by hand.
    Fortress* AddFortress(glm::vec3 position, std::shared_ptr<TowerConfig> config) {
        engine::Object* object = enemiesContainer->createChild("Fortress");
        object->transform().setPosition(position);
        auto* fortress = object->addComponent<Fortress>();
        SetField(*fortress, "_config", std::move(config));
        SetField(*fortress, "_fortressFullMesh", engine::Handle<engine::Object>(Part(*object, "Full")));
        SetField(*fortress, "_fortressAnimatedMesh", engine::Handle<engine::Object>(Part(*object, "Collapse")));
        return fortress;
    }
    // Unlike a fortress tower, this one always brings its own config and stands directly under the
    // enemies' container.
    DestroyableTower* AddDestroyableTower(glm::vec3 position, std::shared_ptr<TowerConfig> config, int soldiers) {
        engine::Object* object = enemiesContainer->createChild("FreeTower");
        object->transform().setPosition(position);
        auto* tower = object->addComponent<DestroyableTower>();
        SetField(*tower, "_config", std::move(config));
        SetField(*tower, "_towerMesh_FULL", engine::Handle<engine::Object>(Part(*object, "Full")));
        SetField(*tower, "_towerMesh_BREAK", engine::Handle<engine::Object>(Part(*object, "Break")));
        for (int i = 0; i < soldiers; ++i)
            AddUnit(TeamIndex::Enemy, position + glm::vec3(float(i), 4.f, 0.f), RangedConfig(), object);
        return tower;
    }
    // Searches the whole subtree, so for a fortress it gathers the soldiers of all its towers.
    static std::vector<UnitController*> SoldiersOn(const engine::Object& building) {
        return building.getComponentsInChildren<UnitController>();
    }
};

TEST_F(BuildingsTest, TheFortressTowersSoldiersShareOneDivisorAndEveryHitIsReportedInFull) {
    Fortress* fortress = AddFortress({0.f, 0.f, 60.f}, Tower(1000.7f, 120.f));
    // The towers carry different numbers of soldiers, 3 and 5, so a divisor of 8 can only be the
    // sum over the fortress and not a count per tower.
    AddFortressTower(fortress->object(), {-4.f, 0.f, 60.f}, 3);
    AddFortressTower(fortress->object(), {4.f, 0.f, 60.f}, 5);
    InitBattle({});
    ASSERT_EQ(fortress->ChildTowers().size(), 2u);
    for (UnitController* soldier : SoldiersOn(fortress->object())) {
        EXPECT_EQ(soldier->DividingDamageUnits(), 8);
        EXPECT_EQ(StateOf(*soldier), "EnemyOnTowerIdleState");
    }
    EXPECT_EQ(battle.TotalEnemyHealth(), 1000) << "the fortress counts, its soldiers do not";
    // Only the fortress is listed as an enemy, although eight soldiers stand on it.
    EXPECT_EQ(battle.EnemyUnits().size(), 1u);

    // Each hit is cut to a whole number when reported: 10.9 counts as 10. The next adds all of its
    // 5000, though fewer than 1000 points were left, and the last adds 7 to a fortress already
    // down, making 5017.
    fortress->GetDamage(10.9f, {0.f, 0.f, 1.f}, false);
    EXPECT_EQ(battle.DealedDamageOnEnemy(), 10);
    fortress->GetDamage(5000.f, {0.f, 0.f, 1.f}, false);
    EXPECT_EQ(battle.DealedDamageOnEnemy(), 5010) << "an overkill is reported in full";
    fortress->GetDamage(7.f, {0.f, 0.f, 1.f}, false);
    EXPECT_EQ(battle.DealedDamageOnEnemy(), 5017) << "hits after the fall still count";
}

TEST_F(BuildingsTest, TowersOnTheirOwnDivideAmongTheirSoldiersAndUseTheirOwnConfig) {
    // The holder is not a fortress, so nothing above the tower can supply a config or a count of
    // soldiers.
    engine::Object* holder = engine_.scenes().activeScene().createObject("Holder");
    FortressTower* alone = AddFortressTower(*holder, {0.f, 0.f, 30.f}, 4, Tower(100.f, 40.f));
    InitBattle({});
    // Comes after InitBattle, which prepares the systems passed here. With a null config and a
    // divisor of -1 the tower falls back on its own config and on its own four soldiers.
    alone->Init({&finder, runner, &factory, &battle, nullptr, &ui, nullptr}, nullptr, -1);
    for (UnitController* soldier : SoldiersOn(alone->object())) {
        EXPECT_EQ(soldier->DividingDamageUnits(), 4);
        EXPECT_EQ(soldier->GetTowerConfig(), nullptr);
    }
}

TEST_F(BuildingsTest, TheFortressAsTheLastEnemyCollapsesEveryTowerAndWinsOnce) {
    Fortress* fortress = AddFortress({0.f, 0.f, 60.f}, Tower(100.f, 60.f));
    AddFortressTower(fortress->object(), {-4.f, 0.f, 60.f}, 2);
    AddFortressTower(fortress->object(), {4.f, 0.f, 60.f}, 1);
    InitBattle({});
    // Added after InitBattle, so the player's unit has to be initialised by hand before the battle
    // can start with it.
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig());
    player->Init(&finder, runner, &factory, &battle, &ui, nullptr, false, UnitType::Soldier, 0, nullptr, 1);
    StartBattle({player});
    // Before the hit only the intact mesh shows. This makes the swap checked below a real change.
    EXPECT_TRUE(fortress->object().findChild("Full")->activeSelf());
    EXPECT_FALSE(fortress->object().findChild("Collapse")->activeSelf());

    fortress->GetDamage(150.f, {0.f, 0.f, 1.f}, false);
    EXPECT_TRUE(fortress->IsDead());
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(fortress->object().findChild("Full")->activeSelf());
    EXPECT_TRUE(fortress->object().findChild("Collapse")->activeSelf());
    // The towers took no hit themselves. Their swap comes from the fortress's death alone.
    for (const auto& tower : fortress->ChildTowers()) {
        EXPECT_FALSE(tower->object().findChild("Full")->activeSelf());
        EXPECT_TRUE(tower->object().findChild("Break")->activeSelf());
    }
    // Hitting the ruin again must not decide the battle a second time.
    fortress->GetDamage(150.f, {0.f, 0.f, 1.f}, false);
    EXPECT_EQ(wins, 1);
    RunFrames(2);
    int thrown = 0;
    // Searches the whole scene and not just the fortress's children, so a thrown soldier is
    // counted wherever it hangs. The 3 are the two from one tower and the one from the other.
    for (UnitController* soldier : engine_.scenes().findObjectsOfType<UnitController>())
        thrown += StateOf(*soldier) == "EnemyOnTowerDeathState";
    EXPECT_EQ(thrown, 3) << "every soldier is thrown off";
}

TEST_F(BuildingsTest, AFreeTowerBreaksTurnedAQuarterSinksThreeSecondsLaterAndGoes) {
    DestroyableTower* tower = AddDestroyableTower({0.f, 0.f, 40.f}, Tower(150.7f, 30.f), 2);
    AddUnit(TeamIndex::Enemy, {0.f, 0.f, 80.f}, RangedConfig());  // keeps the battle going
    InitBattle({});
    // The health of 150.7 is reported as 150, cut and not rounded up to 151.
    EXPECT_EQ(tower->GetHealthAmount(), 150);
    // The two soldiers do not share the damage here: each has a divisor of 1, where a fortress
    // tower would give them 2.
    for (UnitController* soldier : SoldiersOn(tower->object())) EXPECT_EQ(soldier->DividingDamageUnits(), 1);

    tower->GetDamage(200.f, {0.f, 0.f, 1.f}, false);
    EXPECT_TRUE(tower->IsDead());
    // The fallen tower has left the list of enemies, and only the distant unit remains, which
    // keeps the battle from being won.
    EXPECT_EQ(battle.EnemyUnits().size(), 1u);
    const engine::Object* broken = tower->object().findChild("Break");
    const float yaw = broken->transform().eulerAngles().y;
    // Brings the yaw into the range from 0 to 90, negative angles included: -90 gives 0, 45 stays
    // 45 and fails. A yaw of 89.995 stays just below 90, so the check accepts both ends of the
    // range.
    const float quarter = std::fmod(std::fmod(yaw, 90.f) + 90.f, 90.f);
    EXPECT_TRUE(quarter < 0.01f || quarter > 89.99f) << yaw;

    // The tower's object is destroyed during this test, so it is watched through a handle, which
    // turns false, and not through the raw pointer.
    engine::Handle<engine::Object> handle(&tower->object());
    RunSeconds(2.9f);
    EXPECT_FLOAT_EQ(handle->transform().position().y, 0.f) << "still standing";
    // Now 3.5 s after the fall, half a second into the sinking. One more second goes past the
    // point where the object is removed.
    RunSeconds(0.6f);
    EXPECT_LT(handle->transform().position().y, 0.f) << "sinking";
    RunSeconds(1.f);
    EXPECT_FALSE(handle) << "gone about 4 s after the fall";
}

TEST_F(BuildingsTest, AFreeTowerAndTheFortressEachSoundTheirFallOnce) {
    // The shipped sound container behind the game's sound switch, given to
    // the level as its shots' sounds are.
    engine_.addModule(std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.headless = true}));
    // The real container is loaded from the game's content, so the clip names expected below are
    // those of the shipped data.
    engine::ContentLibrary& library = engine::installContent(engine_, testsupport::ContentRoot());
    const auto prefab = library.loadTemplate("audio/audio_container.json");
    ASSERT_NE(prefab, nullptr);
    auto* container = engine_.instantiate(prefab->root())->getComponent<AudioContainer>();
    container->Init();
    AudioSystem sounds(container);
    // The buildings are never handed `sounds` directly in this test. It reaches them by way of the
    // factory, which therefore gets it before InitBattle.
    factory.Init(projectiles, &finder, &sounds);

    DestroyableTower* tower = AddDestroyableTower({0.f, 0.f, 40.f}, Tower(100.f, 30.f), 1);
    Fortress* fortress = AddFortress({0.f, 0.f, 60.f}, Tower(100.f, 60.f));
    AddFortressTower(fortress->object(), {0.f, 0.f, 60.f}, 1);
    InitBattle({});
    auto clipOf = [&](AudioType type) {
        const AudioContainer::PlayRecord played = container->Played(type);
        // A type that has not been played has no last clip, so its name is read as empty instead
        // of through a null pointer.
        return std::pair{played.Plays, played.LastClip ? played.LastClip->name() : std::string()};
    };
    tower->GetDamage(150.f, {0.f, 0.f, 1.f}, false);
    // The tower is already down after the first hit, so this second one must add no play.
    tower->GetDamage(150.f, {0.f, 0.f, 1.f}, false);
    EXPECT_EQ(clipOf(AudioType::Destroying_Tower), std::pair(1, std::string("destroying_tower")));
    EXPECT_EQ(clipOf(AudioType::Destroying_Fortress).first, 0);
    fortress->GetDamage(150.f, {0.f, 0.f, 1.f}, false);
    fortress->GetDamage(150.f, {0.f, 0.f, 1.f}, false);
    EXPECT_EQ(clipOf(AudioType::Destroying_Fortress), std::pair(1, std::string("destroying_fortress")));
    // The fortress's tower broke with it, yet the count is still the 1 from the free tower.
    EXPECT_EQ(clipOf(AudioType::Destroying_Tower).first, 1) << "the fortress's own towers fall with it unheard";
}

}  // namespace
}  // namespace game::testing
