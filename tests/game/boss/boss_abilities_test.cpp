// The four special attacks: each hurts (or freezes) only the player's units
// strictly inside its area, at its own moment after the cast; the air strike
// and the freeze are spent for the battle while the death wave and the sword
// blow come back after their cooldown; the freeze thaws on time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/boss/air_strike_attack.h"
#include "game/enemies/boss/death_wave_attack.h"
#include "game/enemies/boss/freeze_attack.h"
#include "game/enemies/boss/sword_attack.h"
#include "tests/game/boss/boss_fixture.h"

namespace game::testing {
namespace {

// The death wave and freeze cases put their action point here. The air strike in its own test
// stands at z 30, so its rocket, which falls 8 toward -z, also comes down at z 22.
constexpr glm::vec3 CENTRE{0.f, 0.f, 22.f};

// Player and Enemy put each unit they make into one of two lists, and StartFinding hands both
// lists to the finder. A test therefore places its units first, then calls StartFinding, then Use
// with that finder.
class BossAbilitiesTest : public BossTest {
protected:
    // A player unit standing at `position`, set up for battle with 1000 health.
    DefaultUnit* Player(glm::vec3 position) {
        DefaultUnit* unit = AddUnit(TeamIndex::Player, position, StandingPlayerConfig());
        unit->Init(&finder, runner, &factory, &battle, &ui, nullptr, false, UnitType::Soldier, 0, nullptr, 1);
        players.emplace_back(unit);
        return unit;
    }
    // Uses the same standing configuration as a player unit, so only the team and the list tell
    // the two apart when a hit is checked.
    DefaultUnit* Enemy(glm::vec3 position) {
        DefaultUnit* unit = AddUnit(TeamIndex::Enemy, position, StandingPlayerConfig());
        unit->Init(&finder, runner, &factory, &battle, &ui, nullptr, false, UnitType::Soldier, 0, nullptr, 1);
        enemies.emplace_back(unit);
        return unit;
    }
    void StartFinding() { finder.Init(players, enemies); }

    TargettableList players, enemies;
};

enum class Attack { AirStrike, DeathWave, Freeze, Sword };

// One row of the table the area test runs on. `freezes` picks which mark the hit must leave, a
// freeze or lost health, and `usedAgain` is the IsReady answer expected once another cooldown has
// passed.
struct AreaCase {
    Attack attack;
    float radius;
    float hitAfter;  // seconds from Use to the hit
    bool freezes;
    bool usedAgain;
};

std::string AttackName(const ::testing::TestParamInfo<AreaCase>& info) {
    switch (info.param.attack) {
        case Attack::AirStrike: return "AirStrike";
        case Attack::DeathWave: return "DeathWave";
        case Attack::Freeze: return "Freeze";
        case Attack::Sword: return "Sword";
    }
    // Reached only by a value outside the enum; it gives the function a result on every path.
    return "Unknown";
}

class AreaCases : public BossAbilitiesTest, public ::testing::WithParamInterface<AreaCase> {
protected:
    // The attack with its centre at CENTRE; those that hurt deal 50.
    BossAbility* Make(Attack attack) {
        BossAbility* made = nullptr;
        switch (attack) {
            case Attack::AirStrike:
                // The rocket falls 8 in front of the attack (toward -z), at world x 0.
                made = AddAbility<AirStrikeAttack>(CENTRE + glm::vec3(0.f, 0.f, 8.f), CENTRE, 2.f);
                SetField(*made, "_rocket", StandInEffect("Rocket"));
                SetField(*made, "_vfxAirStrikeDestroy", StandInEffect("Impact"));
                break;
            case Attack::DeathWave:
                // The wave's object stands at z 10 while its action point is at z 22. The unit
                // meant to be hit is 8.9 to the side of the action point but about 14.9 from the
                // object, so a radius of 9 measured from the object would miss it.
                made = AddAbility<DeathWaveAttack>(CENTRE - glm::vec3(0.f, 0.f, 12.f), CENTRE, 2.f);
                break;
            case Attack::Freeze:
                made = AddAbility<FreezeAttack>(CENTRE, CENTRE, 2.f);
                SetField(*made, "_vfxCircle", StandInEffect("Ring"));
                SetField(*made, "_vfxFreeze", StandInEffect("Ice"));
                // Returns before the shared lines below, because a freeze is judged by IsFreezed
                // and needs no damage of 50.
                return made;
            case Attack::Sword: made = AddAbility<SwordAttack>(CENTRE, CENTRE, 2.f); break;
        }
        SetField(*made, "_damage", 50.f);
        SetField(*made, "_vfx", StandInEffect("Effect"));
        return made;
    }
};

// Follows one cast along a single timeline: cooldown, use, just before the hit, just after it, the
// end of the attack and one more cooldown. Each check depends on the time run by the steps above
// it, so changing one wait moves the later ones.
TEST_P(AreaCases, HitsOnlyThePlayersUnitsStrictlyInsideItsAreaAtItsMoment) {
    const AreaCase& c = GetParam();
    BossAbility* ability = Make(c.attack);
    // Distances are measured on the ground: the units' aiming points stand
    // 1 above their feet and the centre is on the ground.
    DefaultUnit* inside = Player(CENTRE + glm::vec3(c.radius - 0.1f, 0.f, 0.f));
    // The radii 9, 4 and 3 and the centre's 22 are whole numbers, so for the air strike 22 + 9 =
    // 31 has no rounding and the distance is exactly the radius. A comparison that let the edge in
    // would fail here.
    DefaultUnit* onTheEdge = Player(CENTRE + glm::vec3(0.f, 0.f, c.radius));
    DefaultUnit* outside = Player(CENTRE + glm::vec3(-c.radius - 0.5f, 0.f, 0.f));
    // Stands at the very centre, where only its team can keep it from being hit.
    DefaultUnit* ally = Enemy(CENTRE);
    StartFinding();
    // Looks at both health and freeze, so the same check serves the attacks that hurt and the one
    // that freezes.
    auto untouched = [&](DefaultUnit& unit) { return HealthOf(unit) == 1000.f && !unit.IsFreezed(); };

    ability->StartAbilityCooldown();
    // The count begins with StartAbilityCooldown; with a cooldown of 2 s this runs 2.1 s, just
    // past the moment the attack becomes ready.
    RunSeconds(ability->Cooldown() + 0.1f);
    ASSERT_TRUE(ability->IsReady());
    ability->Use(&finder);
    EXPECT_TRUE(ability->IsAbilityActive());
    // The hit is caught in a window of 0.2 s. For the death wave, due 2.5 s after Use, the unit
    // must be unhurt at 2.4 s and hurt at 2.6 s.
    RunSeconds(c.hitAfter - 0.1f);
    EXPECT_TRUE(untouched(*inside)) << "not before its moment";
    RunSeconds(0.2f);
    EXPECT_FALSE(untouched(*inside));
    if (c.freezes) EXPECT_TRUE(inside->IsFreezed());
    else EXPECT_FLOAT_EQ(HealthOf(*inside), 1000.f - 50.f);
    EXPECT_TRUE(untouched(*onTheEdge)) << "a unit exactly on the radius is outside";
    EXPECT_TRUE(untouched(*outside));
    EXPECT_TRUE(untouched(*ally)) << "the boss's own side is never hit";

    RunSeconds(3.f);
    EXPECT_FALSE(ability->IsAbilityActive());
    // StartAbilityCooldown is not called again here, so the wave and the sword must be ready
    // without the test's help, and the air strike and freeze must stay unready although the time
    // has passed.
    RunSeconds(ability->Cooldown() + 0.5f);
    EXPECT_EQ(ability->IsReady(), c.usedAgain);
}

// The air strike's hit time is its launch at 2.6 s plus a fall of 0.5 s, 3.1 s in all. A change to
// an attack's timing has to be matched here, since the test allows only 0.1 s either way.
INSTANTIATE_TEST_SUITE_P(Attacks, AreaCases,
                         ::testing::Values(AreaCase{Attack::AirStrike, 9.f, 2.6f + 0.5f, false, false},
                                           AreaCase{Attack::DeathWave, 9.f, 2.f + 0.5f, false, true},
                                           AreaCase{Attack::Freeze, 4.f, 1.5f + 0.1f, true, false},
                                           AreaCase{Attack::Sword, 3.f, 2.f + FRAME + 0.3f, false, true}),
                         AttackName);

TEST_F(BossAbilitiesTest, TheAirStrikeFreesTheBossAtLaunchAndItsRocketFallsOntoTheStrikePoint) {
    // The action point is at x 3 and the attack at z 30, yet the rocket must come down at x 0 and
    // z 30 - 8 = 22, so it does not simply fall on the action point.
    auto* strike = AddAbility<AirStrikeAttack>({0.f, 0.f, 30.f}, {3.f, 0.f, 30.f}, 1.f);
    SetField(*strike, "_rocket", StandInEffect("Rocket"));
    SetField(*strike, "_vfx", StandInEffect("Marker"));
    SetField(*strike, "_vfxAirStrikeDestroy", StandInEffect("Impact"));
    StartFinding();
    strike->Use(&finder);
    EXPECT_EQ(CountObjects("Marker"), 1);
    // Two frames past the launch: late enough for the rocket to exist, early enough that it is
    // still high up.
    RunSeconds(2.6f + 2 * FRAME);
    EXPECT_FALSE(strike->IsAbilityActive()) << "the boss fights on while the rocket falls";
    ASSERT_EQ(CountObjects("Rocket"), 1);
    engine::Object* rocket = engine_.scenes().find("Rocket");
    ASSERT_NE(rocket, nullptr);
    // 11 above the strike point, a frame or two into its half-second fall.
    EXPECT_GT(rocket->transform().position().y, 9.f);
    EXPECT_LE(rocket->transform().position().y, 11.f);
    EXPECT_NEAR(rocket->transform().position().z, 22.f, 1e-4f);
    EXPECT_NEAR(rocket->transform().position().x, 0.f, 1e-4f);
    // Longer than what is left of the half-second fall, so the rocket is on the ground by now. The
    // pointer is still read afterwards, which relies on the rocket being switched off and not
    // destroyed.
    RunSeconds(0.6f);
    EXPECT_FALSE(rocket->activeSelf()) << "put away at the impact";
    EXPECT_NEAR(rocket->transform().position().y, 0.f, 1e-4f);
    EXPECT_EQ(CountObjects("Impact"), 1);
}

TEST_F(BossAbilitiesTest, TheFreezeThawsOnTimeAndDoesNotLengthenAFreezeUnderWay) {
    auto* freeze = AddAbility<FreezeAttack>(CENTRE, CENTRE, 1.f);
    SetField(*freeze, "_freezeSeconds", 3.f);
    SetField(*freeze, "_vfxFreeze", StandInEffect("Ice"));
    SetField(*freeze, "_vfxCircle", StandInEffect("Ring"));
    DefaultUnit* fresh = Player(CENTRE + glm::vec3(1.f, 0.f, 0.f));
    DefaultUnit* frozenAlready = Player(CENTRE - glm::vec3(1.f, 0.f, 0.f));
    StartFinding();
    freeze->Use(&finder);
    RunSeconds(1.5f);
    // Set at 1.5 s, just before the attack's own freeze lands at about 1.6 s, so this unit is
    // already frozen when it is hit.
    frozenAlready->SetFreeze(1.f);
    RunSeconds(0.2f);
    ASSERT_TRUE(fresh->IsFreezed());
    EXPECT_EQ(CountObjects("Ice"), 2) << "the ice bursts on both";
    // The clock is now at 2.7 s. The unit's own freeze of 1 s ended at about 2.5 s, whereas a
    // fresh one of 3 s would have held it until about 4.6 s.
    RunSeconds(1.f);
    EXPECT_FALSE(frozenAlready->IsFreezed()) << "its own freeze ran out";
    // Brings the clock to 4.5 s, just short of the thaw at about 4.6 s; the 0.3 s below then
    // carries it past, to 4.8 s.
    RunSeconds(3.f - 1.f - 0.2f);
    EXPECT_TRUE(fresh->IsFreezed());
    RunSeconds(0.3f);
    EXPECT_FALSE(fresh->IsFreezed());
}

TEST_F(BossAbilitiesTest, ASecondUseWhileItPlaysIsIgnoredAndTheCooldownStartsOnce) {
    auto* wave = AddAbility<DeathWaveAttack>(CENTRE, CENTRE, 2.f);
    SetField(*wave, "_damage", 50.f);
    SetField(*wave, "_vfx", StandInEffect("Wave"));
    DefaultUnit* player = Player(CENTRE);
    StartFinding();
    wave->StartAbilityCooldown();
    RunSeconds(1.f);
    // A second start in the middle of the count must change nothing: ElapsedTime stays near 1 s
    // and does not fall back to 0.
    wave->StartAbilityCooldown();
    EXPECT_NEAR(wave->ElapsedTime(), 1.f, 2 * FRAME) << "a running count is kept";
    wave->Use(&finder);
    RunSeconds(1.f);
    wave->Use(&finder);
    // Three seconds after the first Use, past the wave's hit at 2.5 s, so the 50 damage has
    // already been taken from 1000.
    RunSeconds(2.f);
    EXPECT_FLOAT_EQ(HealthOf(*player), 950.f) << "one wave";
    wave->StopCooldown();
    EXPECT_FALSE(wave->IsReady());
    // Longer than the whole cooldown of 2 s, so a count that was still running would have made the
    // wave ready.
    RunSeconds(3.f);
    EXPECT_FALSE(wave->IsReady()) << "a stopped count stays stopped";
}

}  // namespace
}  // namespace game::testing
