// The unit body: freezing and its ice look, waking an enemy, weapons, the
// ragdoll in both modes with the death throw and the sink, the grey-out, and
// the fallbacks for a template that lacks its aiming point or its record.
#include <gtest/gtest.h>

#include <set>

#include <glm/geometric.hpp>

#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/battle/weapon_container.h"
#include "tests/game/battle/battle_fixture.h"

namespace game::testing {
namespace {

// Adds ragdoll building to the battle fixture. The tests call AddPart after AddUnit and before
// InitBattle, and the first look at a part's body comes after InitBattle, because setup is what
// makes the bodies kinematic or removes them.
class UnitControllerTest : public BattleTest {
protected:
    // A ragdoll part under the unit: a small dynamic body with a collider.
    engine::Object* AddPart(UnitController& unit, const std::string& name, glm::vec3 localPosition, float mass) {
        // The part is a child of the unit, so localPosition is an offset from the unit's origin
        // and the part goes away with the unit. The returned pointer is only borrowed.
        engine::Object* part = unit.object().createChild(name);
        part->transform().setLocalPosition(localPosition);
        part->addComponent<engine::BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
        part->addComponent<engine::RigidBody>()->setMass(mass);
        return part;
    }
};

TEST_F(UnitControllerTest, AFreezeStopsTheUnitForItsTimeShowsIceAndIsNotExtended) {
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig());
    // The prefab's root is named "Ice" because the checks below look for a child of that name,
    // first to be present and later to be gone.
    auto ice = std::make_shared<engine::Prefab>("test/ice.json", std::make_unique<engine::Object>("Ice"));
    SetField(*player, "_iceEffect", std::shared_ptr<const engine::Prefab>(ice));
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 30.f}, RangedConfig());
    InitBattle({player});
    StartBattle({player});
    // Runs just past the one-second start delay, so the unit is marching when it is frozen. The
    // enemy at 30 is still too far off to be noticed.
    RunSeconds(1.1f);
    ASSERT_EQ(StateOf(*player), "PlayerUnitMovementState");
    auto* agent = player->object().getComponent<engine::NavAgent>();

    player->SetFreeze(2.f);
    RunSeconds(0.5f);
    // Asks for 5 s at 0.5 s into the first freeze. If this call counted, the thaw would come about
    // 5.5 s after the first call instead of 2 s.
    player->SetFreeze(5.f);
    EXPECT_TRUE(player->IsFreezed());
    EXPECT_TRUE(agent->isStopped());
    EXPECT_NE(player->object().findChild("Ice"), nullptr) << "the ice look shows while frozen";
    // Put the enemy in reach: a frozen unit does not notice it.
    enemy->transform().setPosition(player->transform().position() + glm::vec3(0.f, 0.f, 5.f));
    // Brings the time since the first freeze to 0.5 + 1.4 = 1.9 s, so about 0.1 s of it should be
    // left. The enemy now stands 5 ahead, and the state must still be the march.
    RunSeconds(1.4f);
    EXPECT_TRUE(player->IsFreezed());
    EXPECT_EQ(StateOf(*player), "PlayerUnitMovementState");
    int thawed = 0;
    // Counts single frames to find the moment of the thaw. The limit of 60 turns a freeze that was
    // extended into a failed check instead of an endless loop.
    while (player->IsFreezed() && thawed < 60) {
        RunFrames(1);
        ++thawed;
    }
    EXPECT_NEAR(static_cast<float>(thawed) * FRAME, 0.1f, 2 * FRAME) << "thawed 2 s after the first freeze";
    EXPECT_FALSE(agent->isStopped()) << "walking again, as before the freeze";
    EXPECT_EQ(player->object().findChild("Ice"), nullptr);
    RunFrames(2);
    EXPECT_EQ(StateOf(*player), "PlayerUnitAttackingState");
}

// A body set up again (a level set up anew) drops its behaviour for a new
// one: its ticks and late ticks must drive the new one.
TEST_F(UnitControllerTest, AUnitSetUpTwiceFightsWithItsLatestBehaviour) {
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig());
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 6.f}, RangedConfig());
    InitBattle({player});
    InitBattle({player});
    // Read after the second setup and before the battle starts, so a drop seen later can only come
    // from the fight.
    const float fullHealth = enemy->DamageReceiver()->GetCurrentHealth();
    StartBattle({player});
    RunSeconds(4.f);
    EXPECT_EQ(StateOf(*player), "PlayerUnitAttackingState");
    EXPECT_EQ(StateOf(*enemy), "PlayerUnitAttackingState") << "woken by the attack, then in reach";
    EXPECT_LT(enemy->DamageReceiver()->GetCurrentHealth(), fullHealth) << "the attacks' late ticks fire";
}

TEST_F(UnitControllerTest, AnEnemyWakesOnTheFirstAttackOnlyButRaisesEveryOne) {
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 20.f}, RangedConfig());
    // Sets up the battle with no player units, so the calls to SetAttacked below are what wakes
    // the enemy.
    InitBattle({});
    ASSERT_EQ(StateOf(*enemy), "PlayerUnitIdleState");
    EXPECT_TRUE(enemy->object().getComponent<engine::NavAgent>()->enabled()) << "waits on the mesh";
    int raised = 0;
    enemy->Attacked.subscribe([&](ITargettable* attacked) {
        EXPECT_EQ(attacked, enemy);
        ++raised;
    });
    EXPECT_TRUE(enemy->IsAggrable());
    enemy->SetAttacked();
    EXPECT_EQ(StateOf(*enemy), "EnemyUnitMovementState");
    EXPECT_FALSE(enemy->IsAggrable());
    // Puts the unit back to idle by hand. Without this step it would still be marching from the
    // first wake, and a second wake could not be told from none.
    enemy->GoToIdle();
    enemy->SetAttacked();
    EXPECT_EQ(StateOf(*enemy), "PlayerUnitIdleState") << "woken once";
    // Both calls to SetAttacked raise the event, although only the first one changed the state.
    EXPECT_EQ(raised, 2);
}

TEST_F(UnitControllerTest, OneWeaponAlwaysFiresTwoArePickedAtRandom) {
    DefaultUnit* single = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig());
    DefaultUnit* twin = AddUnit(TeamIndex::Player, {3.f, 0.f, 0.f}, RangedConfig());
    engine::Object* second = twin->object().createChild("SecondGun");
    second->setActive(false);  // weapons on switched-off parts count too
    second->addComponent<WeaponContainer>();
    InitBattle({single, twin});
    std::set<WeaponContainer*> singlePicks, twinPicks;
    // With two equally likely weapons, 64 draws miss one of them with a chance of 2 in 2^64, so
    // the random pick does not make this test flaky.
    for (int i = 0; i < 64; ++i) {
        singlePicks.insert(single->GetWeapon());
        twinPicks.insert(twin->GetWeapon());
    }
    EXPECT_EQ(singlePicks.size(), 1u);
    EXPECT_EQ(twinPicks.size(), 2u);
}

TEST_F(UnitControllerTest, TheRagdollIsKinematicInLifeThenThrownGreyedSunkAndRemoved) {
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 20.f}, RangedConfig());
    engine::Object* torso = AddPart(*enemy, "Torso", {0.f, 0.8f, 0.f}, 10.f);
    engine::Object* helmet = AddPart(*enemy, "Helmet", {0.4f, 1.4f, 0.f}, 2.f);
    // Only the helmet is listed here, so it is the part expected to fly away from the body, while
    // the torso is checked just for being thrown at all.
    SetField(*enemy, "_objectToThrowAround", std::vector<engine::Handle<engine::Object>>{helmet});
    auto* look = enemy->object().findChild("Look")->getComponent<engine::MeshRenderer>();
    look->material = engine::Material::make({0.8f, 0.1f, 0.1f, 1.f});
    // Taken before death, while the renderer still holds its coloured material. The later check
    // compares shared pointers, so it holds only if desaturated() gives the same instance again
    // for the same material.
    const std::shared_ptr<engine::Material> grey = look->material->desaturated();
    DefaultUnit* player = AddUnit(TeamIndex::Player, {0.f, 0.f, 0.f}, RangedConfig());
    InitBattle({player});
    auto* torsoBody = torso->getComponent<engine::RigidBody>();
    auto* helmetBody = helmet->getComponent<engine::RigidBody>();
    EXPECT_TRUE(torsoBody->isKinematic());
    EXPECT_TRUE(helmetBody->isKinematic());
    EXPECT_EQ(torsoBody->interpolation(), engine::Interpolation::Interpolate);

    enemy->GetDamage(100.f, {0.f, 0.f, 1.f}, false);
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_EQ(StateOf(*enemy), "PlayerUnitDeathState");
    EXPECT_FALSE(torsoBody->isKinematic()) << "physical from the moment of death";
    // The bodies turn physical inside GetDamage itself, but the velocities are read only after two
    // frames have given the throw time to act on them.
    RunFrames(2);
    EXPECT_FALSE(enemy->object().getComponent<engine::NavAgent>()->enabled());
    EXPECT_GT(glm::length(torsoBody->velocity()), 1.f) << "thrown";
    // Points from the unit's origin to the helmet. The helmet starts off to the side and above,
    // with no offset along Z, so the hit's push along Z alone adds almost nothing to this dot
    // product.
    const glm::vec3 outward = glm::normalize(helmet->transform().position() - enemy->transform().position());
    EXPECT_GT(glm::dot(helmetBody->velocity(), outward), 0.f) << "the helmet bursts outward";
    EXPECT_EQ(look->material, grey) << "greyed with its own material's grey";

    RunSeconds(2.f);
    // The resting height is read about 2 s after death, around the start of the sink. The next 0.9
    // s must lower the body by more than 1.2 from here.
    const float lying = enemy->transform().position().y;
    EXPECT_TRUE(torsoBody->isKinematic()) << "frozen for the sink";
    RunSeconds(0.9f);
    EXPECT_LT(enemy->transform().position().y, lying - 1.2f);
    // The object is destroyed during the next run, so its end is watched through a handle. The raw
    // pointers to the unit and its parts must not be used after that.
    const engine::Handle<engine::Object> body(&enemy->object());
    RunSeconds(0.3f);
    EXPECT_FALSE(body.alive()) << "removed about 3 s after death";
}

TEST_F(UnitControllerTest, RecreateModeRemovesTheBodiesInLifeAndMakesThemAgainAtDeath) {
    DefaultUnit* enemy = AddUnit(TeamIndex::Enemy, {0.f, 0.f, 20.f}, RangedConfig());
    AddPart(*enemy, "Torso", {0.f, 0.8f, 0.f}, 7.f);
    // Must be set before InitBattle, which is where this mode takes the bodies away.
    SetField(*enemy, "_isRecreateRigidbodyAtStart", true);
    auto greyMaterial = engine::Material::make({0.5f, 0.5f, 0.5f, 1.f});
    // Gives the unit a grey material of its own. The check after death expects exactly this one,
    // not a grey derived from the renderer's material.
    SetField(*enemy, "_desaturatedMaterial", greyMaterial);
    InitBattle({});
    engine::Object* torso = enemy->object().findChild("Torso");
    // No frame runs between setup and this check, so the body has to be gone at once, not at the
    // end of a frame.
    EXPECT_EQ(torso->getComponent<engine::RigidBody>(), nullptr) << "no body while alive";

    enemy->GetDamage(100.f, {1.f, 0.f, 0.f}, false);
    // The body is looked up again because death creates a new one. Its mass of 7 is the one
    // AddPart gave the old body, so setup has to remember it before the removal.
    auto* remade = torso->getComponent<engine::RigidBody>();
    ASSERT_NE(remade, nullptr);
    EXPECT_FLOAT_EQ(remade->mass(), 7.f);
    EXPECT_FALSE(remade->isKinematic());
    RunFrames(2);
    EXPECT_GT(glm::length(remade->velocity()), 1.f);
    EXPECT_EQ(enemy->object().findChild("Look")->getComponent<engine::MeshRenderer>()->material, greyMaterial);
    // Passes the 2 s mark where the sink begins. In this mode the body is removed there instead of
    // being made kinematic, so the pointer in remade is stale from then on.
    RunSeconds(2.1f);
    EXPECT_EQ(torso->getComponent<engine::RigidBody>(), nullptr) << "removed again for the sink";
}

TEST_F(UnitControllerTest, ATemplateWithoutAimingPointOrRecordWarnsOnceAndFallsBack) {
    engine::Object* first = engine_.scenes().activeScene().createObject("Bare");
    engine::Object* second = engine_.scenes().activeScene().createObject("Bare");
    ::testing::internal::CaptureStderr();
    // Both bodies have the same name and lack the same things, as two copies of one template
    // would. Each of the three warnings must appear once for the pair, so the second body has to
    // stay silent.
    for (engine::Object* body : {first, second}) {
        body->transform().setPosition({2.f, 0.f, 3.f});
        auto* unit = body->addComponent<DefaultUnit>();
        // Init is called directly, on an object with nothing but the unit component, because
        // AddUnit would supply a config.
        unit->Init(&finder, runner, &factory, &battle, &ui, nullptr, false, UnitType::Soldier, 0, nullptr, 1);
        EXPECT_EQ(&unit->GetTransform(), &unit->transform());
        EXPECT_EQ(&unit->GetShootTargetPoint(), &unit->transform());
        EXPECT_EQ(unit->GetHealthAmount(), 100) << "a default UnitConfig";
        EXPECT_FLOAT_EQ(unit->DamageReceiver()->GetCurrentHealth(), 100.f);
    }
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    auto count = [&](const std::string& text) {
        std::size_t n = 0;
        // Counts matches by starting the next search one character after the last hit, until find
        // reports npos.
        for (std::size_t at = warnings.find(text); at != std::string::npos; at = warnings.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("names no _config"), 1u) << warnings;
    EXPECT_EQ(count("has no _targetPoint"), 1u) << warnings;
    EXPECT_EQ(count("has no NavAgent"), 1u) << warnings;
    EXPECT_NE(warnings.find("\"Bare\""), std::string::npos) << "names the object";
}

}  // namespace
}  // namespace game::testing
