// The health models (a squad's share, the barred form of towers and bosses)
// and what an enemy's hit reports to the battle.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "game/battle/health_with_healthbar.h"
#include "game/battle/i_killable.h"
#include "game/battle/tower_config.h"
#include "game/battle/unit_health.h"
#include "game/battle/world_health_bar.h"
#include "tests/game/battle/battle_fixture.h"

namespace game::testing {
namespace {

class CountingKillable : public IKillable {
public:
    void Kill(glm::vec3 direction) override { kills.push_back(direction); }
    std::vector<glm::vec3> kills;
};

struct ShareCase {
    float hp;
    int bodies;
    std::vector<float> hits;
    float healthLeft;
    bool dead;
};

TEST(HealthTest, ASquadBodyHoldsItsShareAndDiesOnceWhenItRunsOut) {
    const std::vector<ShareCase> cases = {
        {90.f, 3, {10.f, 19.9f}, 0.1f, false},   // 30 each: still standing
        {90.f, 3, {10.f, 20.f}, 0.f, true},      // exactly 0 kills
        {100.f, 1, {150.f, 30.f}, -50.f, true},  // the killing hit leaves it below 0; later hits are ignored
        {100.f, 0, {60.f}, 40.f, false},         // no division by zero: a lone body
        {-5.f, 1, {0.f}, -5.f, true},            // no health at all: the first hit kills
    };
    for (const ShareCase& c : cases) {
        SCOPED_TRACE("HP " + std::to_string(c.hp) + " over " + std::to_string(c.bodies));
        UnitConfig config;
        config.HP = c.hp;
        CountingKillable unit;
        UnitHealth health(unit, config, c.bodies);
        for (float hit : c.hits) health.TakeDamage(hit, {0.f, 0.f, 2.f});
        EXPECT_NEAR(health.GetCurrentHealth(), c.healthLeft, 1e-4f);
        ASSERT_EQ(unit.kills.size(), c.dead ? 1u : 0u);
        if (c.dead) {
            EXPECT_EQ(unit.kills[0], glm::vec3(0.f, 0.f, 2.f)) << "the killing hit's direction";
        }
    }
}

TEST(HealthTest, TheBarredFormShowsTheFractionAndGoesWithTheKillingHit) {
    engine::Engine engine;
    engine::Object* bar = engine.scenes().activeScene().createObject("Bar");
    engine::Object* fill = bar->createChild("Fill");
    fill->transform().setLocalScale({2.f, 0.2f, 1.f});
    auto* healthBar = bar->addComponent<WorldHealthBar>();
    SetField(*healthBar, "_fillSlider", engine::Handle<engine::Object>(fill));
    healthBar->Init(nullptr);

    TowerConfig tower;
    CountingKillable building;
    HealthWithHealthbar health(building, tower, healthBar);
    health.TakeDamage(100.f, {1.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(healthBar->FillAmount(), 0.8f);
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 1.6f);
    EXPECT_FLOAT_EQ(fill->transform().localPosition().x, -0.2f) << "shrinks toward its left end";
    const engine::Handle<engine::Object> barObject(bar);
    health.TakeDamage(450.f, {1.f, 0.f, 0.f});
    EXPECT_EQ(building.kills.size(), 1u);
    EXPECT_FALSE(barObject.alive()) << "the bar goes with the killing hit";
    health.TakeDamage(10.f, {});
    EXPECT_EQ(building.kills.size(), 1u);

    // A record without health: an empty bar, no division by zero.
    UnitConfig empty;
    empty.HP = 0.f;
    CountingKillable boss;
    HealthWithHealthbar none(boss, empty, nullptr);
    none.TakeDamage(1.f, {});
    EXPECT_EQ(boss.kills.size(), 1u);
}

class EnemyDamageReportTest : public BattleTest {};

TEST_F(EnemyDamageReportTest, AnEnemyReportsAtMostTheHealthItLosesAndAPlayerNothing) {
    auto config = RangedConfig();
    config->HP = 35.f;
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 20.f}, config);
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, config);
    InitBattle({player});
    struct Hit {
        float damage;
        int reportedTotal;
    };
    // 35 health: 10.9 reports 10, 40 on the 24.1 left reports 24, a hit on
    // the dead reports 0.
    for (const Hit& hit : std::vector<Hit>{{10.9f, 10}, {40.f, 34}, {5.f, 34}}) {
        enemy->GetDamage(hit.damage, {}, false);
        EXPECT_EQ(battle.DealedDamageOnEnemy(), hit.reportedTotal) << hit.damage;
    }
    EXPECT_TRUE(enemy->IsDead());
    player->GetDamage(5.f, {}, false);
    EXPECT_EQ(battle.DealedDamageOnEnemy(), 34) << "a player's loss is not counted";
    EXPECT_FLOAT_EQ(player->DamageReceiver()->GetCurrentHealth(), 30.f);
}

}  // namespace
}  // namespace game::testing
