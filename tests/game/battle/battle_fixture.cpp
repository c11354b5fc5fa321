/*
 * Builds a small battlefield and drives real battles on it frame by frame. SetUp prepares the
 * engine modules, a walkable ground, the tagged enemy container and a bullet template. A test then
 * places units with AddUnit, calls InitBattle to build the navigation mesh and connect everyone to
 * the shared controller, and calls StartBattle. After that, time passes only through RunFrames or
 * RunSeconds. Units must be placed before InitBattle, because it reads the container's children
 * and the positions as they are then.
 */
#include "tests/game/battle/battle_fixture.h"

#include <typeinfo>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/battle/projectiles/bullet_projectile.h"
#include "game/battle/weapon_container.h"
#include "game/core/game_assert.h"

namespace game::testing {

ENGINE_REGISTER(TestRoutineRunner)
ENGINE_REGISTER(BattleTicker)

std::shared_ptr<UnitConfig> RangedConfig() {
    // Each call makes a fresh record, so a test can change one without affecting other units. With
    // these numbers a unit notices at 10, shoots from 6 and falls to three hits of 10.
    auto config = std::make_shared<UnitConfig>();
    config->AggroRadius = 10.f;
    config->AttackingRadius = 6.f;
    config->AttackingSpeed = 1.f;
    config->Damage = 10.f;
    config->HP = 30.f;
    config->MovementSpeed = 5.f;
    return config;
}

void BattleTest::SetUp() {
    // The temporary preferences come first, so that whatever is set up below already works with
    // them.
    prefs_ = std::make_unique<testsupport::TempPrefs>("battle_test");
    engine_.addModule(std::make_unique<engine::PhysicsWorld>());
    engine_.addModule(std::make_unique<engine::Navigation>());
    engine::Scene& scene = engine_.scenes().activeScene();
    engine::Object* ground = scene.createObject("Ground");
    ground->transform().setPosition({0.f, -0.5f, 50.f});
    // Centred at y = -0.5 with height 1, the surface lies at y = 0. In z it runs from -40 to 140,
    // which leaves room for a march of 100 units.
    ground->addComponent<engine::NavSurface>()->size = {80.f, 1.f, 180.f};
    enemiesContainer = scene.createObject("Enemies");
    enemiesContainer->setTag(BattleControllerSystem::ENEMIES_CONTAINER_TAG);
    engine::Object* system = scene.createObject("Systems");
    runner = system->addComponent<TestRoutineRunner>();
    system->addComponent<BattleTicker>()->battle = &battle;
    levels = std::make_unique<LevelsLoadingSystem>(*runner);

    auto bullet = std::make_unique<engine::Object>("Bullet");
    SetField(*bullet->addComponent<BulletProjectile>(), "_flyingSpeed", 40.f);
    projectiles = std::make_shared<ProjectilesContainer>();
    SetField(*projectiles, "_projectilePairs",
             std::vector<ProjectilesContainer::ProjectileTypePrefabPair>{
                 {ProjectileType::Bullet_0, std::make_shared<engine::Prefab>("test/bullet.json", std::move(bullet)),
                  nullptr}});
    // Runs after the pairs are set, so that Init sees the bullet entry.
    projectiles->Init();
    factory.Init(projectiles, &finder, nullptr);
}

void BattleTest::TearDown() { prefs_.reset(); }

DefaultUnit* BattleTest::AddUnit(TeamIndex team, glm::vec3 position, std::shared_ptr<UnitConfig> config,
                                 engine::Object* parent) {
    engine::Object* body = nullptr;
    const std::string name = team == TeamIndex::Player ? "Player" : "Enemy";
    // An enemy without a given parent goes under the container, where battle.Init finds it; a
    // player goes to the scene root.
    if (!parent) parent = team == TeamIndex::Enemy ? enemiesContainer : nullptr;
    body = parent ? parent->createChild(name) : engine_.scenes().activeScene().createObject(name);
    body->transform().setPosition(position);
    engine::Object* aim = body->createChild("Aim");
    // The aiming point sits 1 above the unit's own position, so a unit standing on the ground is
    // aimed at y = 1.
    aim->transform().setLocalPosition({0.f, 1.f, 0.f});
    body->createChild("Gun")->addComponent<WeaponContainer>();
    body->createChild("Look")->addComponent<engine::MeshRenderer>();
    auto* agent = body->addComponent<engine::NavAgent>();
    // Left off until the unit's own Init enables it, which happens after the navigation mesh has
    // been built.
    agent->setEnabled(false);
    auto* unit = body->addComponent<DefaultUnit>();
    SetField(*unit, "_team", team);
    SetField(*unit, "_config", std::move(config));
    SetField(*unit, "_targetPoint", engine::Handle<engine::Object>(aim));
    return unit;
}

void BattleTest::InitBattle(const std::vector<DefaultUnit*>& players, int bodiesPerSquad) {
    engine::Navigation::current()->buildNavMesh();
    battle.Init(nullptr, &finder, &ui, runner, &factory, nullptr, nullptr, nullptr,
                {[this] { ++wins; }, [this] { ++fails; }}, levels.get());
    // A value of zero or less treats all players as one squad: three players then give 3.
    const int division = bodiesPerSquad > 0 ? bodiesPerSquad : static_cast<int>(players.size());
    for (DefaultUnit* body : players)
        body->Init(&finder, runner, &factory, &battle, &ui, nullptr, false, UnitType::Soldier, 0, nullptr, division);
}

void BattleTest::StartBattle(const std::vector<DefaultUnit*>& players) {
    // A vector of DefaultUnit pointers does not convert to one of UnitController pointers, so it
    // is copied element by element.
    battle.StartBattle(std::vector<UnitController*>(players.begin(), players.end()));
}

// Rounds to the nearest frame, so 2.9 s becomes 174 frames.
void BattleTest::RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / FRAME + 0.5f)); }

void BattleTest::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_.runFrame(FRAME);
}

std::string BattleTest::StateOf(const UnitController& unit) {
    const UpdateStateMachine* machine = unit.StateMachine();
    if (!machine || !machine->GetActiveState()) return "none";
    // Dereferencing inside typeid yields the state's actual class and not its base type. The text
    // after the last colon is kept; for a name without one, npos + 1 wraps to 0 and the whole name
    // is returned.
    const std::string name = TypeName(typeid(*machine->GetActiveState()));
    return name.substr(name.rfind(':') + 1);
}

}  // namespace game::testing
