/*
 * Builds the boss side of a test battle out of plain engine objects and reads back what happened
 * to it. SetUp adds animation to the battle fixture and prepares one controller, which AddBoss
 * gives to each boss it makes, so AddBoss has to come after SetUp. That controller has parameters
 * but no states, which is why a trigger set by the game stays set for TriggerPending to see.
 * Effects are empty named objects, and CountObjects finds them again by that name.
 */
#include "tests/game/boss/boss_fixture.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/anim.h"
#include "engine/nav/nav_agent.h"
#include "engine/render/mesh_renderer.h"
#include "game/battle/i_damagable.h"

namespace game::testing {

std::shared_ptr<UnitConfig> BossConfig() {
    auto config = std::make_shared<UnitConfig>();
    config->AggroRadius = 10.f;
    config->AttackingRadius = 3.f;
    config->AttackingSpeed = 2.f;
    config->Damage = 10.f;
    config->HP = 1000.f;
    config->HasWeapon = false;
    config->MovementSpeed = 3.f;
    return config;
}

// Starts from the ranged configuration and overrides three values. Radius and speed are tiny but
// not zero, and they keep a unit at the distance a test has measured out for it.
std::shared_ptr<UnitConfig> StandingPlayerConfig() {
    auto config = RangedConfig();
    config->HP = 1000.f;
    config->AggroRadius = 0.01f;
    config->MovementSpeed = 0.01f;
    return config;
}

std::shared_ptr<const engine::Prefab> StandInEffect(const std::string& name) {
    return std::make_shared<engine::Prefab>("test/" + name + ".json", std::make_unique<engine::Object>(name));
}

float HealthOf(UnitController& unit) { return unit.DamageReceiver()->GetCurrentHealth(); }

void BossTest::SetUp() {
    BattleTest::SetUp();
    engine_.addModule(std::make_unique<engine::AnimatorSystem>());
    bossAnimator = std::make_shared<engine::AnimatorController>();
    for (const char* trigger : {"ShootTrigger", "Roar", "CastAirStrike", "CastWave", "CastFreeze", "SwordAttack"})
        bossAnimator->parameters.push_back({trigger, engine::AnimatorParameterType::Trigger, 0.f});
    // A plain bool, unlike the triggers above: it keeps its value until it is set again.
    bossAnimator->parameters.push_back({"IsMoving", engine::AnimatorParameterType::Bool, 0.f});
}

// The children and the other components are made first, because the boss's fields hold handles to
// the aiming point and the health bar. The half turn about y makes it face -z.
BossUnit* BossTest::AddBoss(glm::vec3 position, std::shared_ptr<UnitConfig> config) {
    engine::Object* body = enemiesContainer->createChild("Boss");
    body->transform().setPosition(position);
    body->transform().setRotation(glm::angleAxis(glm::radians(180.f), glm::vec3(0.f, 1.f, 0.f)));
    engine::Object* aim = body->createChild("Aim");
    aim->transform().setLocalPosition({0.f, 2.f, 0.f});
    body->createChild("Look")->addComponent<engine::MeshRenderer>();
    engine::Object* barObject = body->createChild("HealthBar");
    auto* bar = barObject->addComponent<WorldHealthBar>();
    engine::Object* fill = barObject->createChild("Fill");
    SetField(*bar, "_fillSlider", engine::Handle<engine::Object>(fill));
    body->addComponent<engine::NavAgent>()->setEnabled(false);
    body->addComponent<engine::Animator>()->setController(bossAnimator);
    auto* boss = body->addComponent<BossUnit>();
    SetField(*boss, "_team", TeamIndex::Enemy);
    SetField(*boss, "_config", std::move(config));
    SetField(*boss, "_targetPoint", engine::Handle<engine::Object>(aim));
    SetField(*boss, "_healthBar", engine::Handle<WorldHealthBar>(bar));
    return boss;
}

// Replaces the whole list, so a second call does not add to the first. An empty vector leaves the
// boss without special attacks.
void BossTest::SetAbilities(BossUnit& boss, const std::vector<BossAbility*>& abilities) {
    std::vector<engine::Handle<BossAbility>> list(abilities.begin(), abilities.end());
    SetField(boss, "_bossAbilities", std::move(list));
}

// A trigger is read through getBool, like a bool parameter. A boss without an animator also gives
// false, so false alone does not prove that the trigger was taken.
bool BossTest::TriggerPending(const BossUnit& boss, const char* trigger) {
    const engine::Animator* animator = boss.BossAnimator();
    return animator && animator->getBool(engine::Animator::paramId(trigger));
}

// Looks at root objects only, not at their children. Roots being destroyed are left out, but one
// that is merely switched off still counts.
int BossTest::CountObjects(const std::string& name) {
    int count = 0;
    for (const auto& root : engine_.scenes().activeScene().roots())
        count += root->name() == name && !root->isDestroying();
    return count;
}

}  // namespace game::testing
