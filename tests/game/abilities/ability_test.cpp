// The rocket strike: charging and spending the stock, taps that fire and
// taps that do not, and who the blast reaches.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/content_library.h"
#include "engine/core/engine.h"
#include "engine/core/prefab.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/abilities/ability_config.h"
#include "game/abilities/ability_data.h"
#include "game/abilities/ability_raycaster.h"
#include "game/abilities/ability_timer.h"
#include "game/abilities/rocket_ability.h"
#include "game/battle/i_damagable.h"
#include "game/battle/i_targettable.h"
#include "game/battle/target_finder.h"
#include "game/core/routine_runner.h"
#include "game/types/i_sound_effects.h"

namespace game {
namespace {

constexpr float FRAME = 1.f / 60.f;
constexpr int GROUND_LAYER = 9;

// An enemy participant that only counts the hits it takes.
class TargetDummy : public ITargettable {
    ENGINE_REFLECTED(TargetDummy)
public:
    static void describe(engine::Fields<TargetDummy>&) {}
    bool IsDead() const override { return false; }
    engine::Transform& GetTransform() override { return transform(); }
    engine::Transform& GetShootTargetPoint() override { return transform(); }
    void RequestState(const StateRequest&) override {}
    void Tick() override {}
    void LateTick() override {}
    // Every hit is appended, so a test can check how many there were as well as how strong. The
    // aggro flag latches: once one hit asks for aggression, later hits cannot clear it.
    void GetDamage(float damage, glm::vec3, bool isStartAggro) override {
        hits.push_back(damage);
        aggro = aggro || isStartAggro;
    }
    void SetFreeze(float) override {}
    IDamagable* DamageReceiver() override { return nullptr; }
    bool IsAggrable() const override { return false; }
    int GetHealthAmount() const override { return 100; }
    bool IsBoss() const override { return false; }
    void TriggerMovement() override {}
    void SetAttacked() override {}

    std::vector<float> hits;
    bool aggro = false;
};
ENGINE_REGISTER(TargetDummy)

class RecordingSounds : public ISoundEffects {
public:
    void PlaySound(AudioType type, bool) override { played.push_back(type); }
    std::vector<AudioType> played;
};

// Adds nothing to RoutineRunner; it is a registered type that the fixture can attach to a scene
// object.
class TestRoutineRunner : public RoutineRunner {
    ENGINE_REFLECTED(TestRoutineRunner)
public:
    static void describe(engine::Fields<TestRoutineRunner>&) {}
};
ENGINE_REGISTER(TestRoutineRunner)

std::shared_ptr<const engine::Prefab> Template(const std::string& name) {
    // The prefab's root object gets the bare name, without ".json", because the tests look for
    // launched rockets and explosions under that name.
    return std::make_shared<engine::Prefab>(name + ".json", std::make_unique<engine::Object>(name));
}

class AbilityTest : public ::testing::Test {
protected:
    // The order matters: the modules go in before the scene objects, and the config is filled
    // before the timer, raycaster and rocket that read it are built.
    void SetUp() override {
        input = engine_.addModule(std::make_unique<engine::Input>());
        engine_.addModule(std::make_unique<engine::UiInput>());
        engine_.addModule(std::make_unique<engine::PhysicsWorld>());
        engine::Scene& scene = engine_.scenes().activeScene();
        runner = scene.createObject("Runner")->addComponent<TestRoutineRunner>();

        engine::Object* ground = scene.createObject("Ground");
        ground->setLayer(GROUND_LAYER);
        ground->addComponent<engine::BoxCollider>()->setSize({100.f, 0.2f, 100.f});
        // The box is 0.2 high and centred at -0.1, so its top face lies at y = 0, the height at
        // which the tests place their tap points.
        ground->transform().setPosition({0.f, -0.1f, 0.f});
        engine::Object* eye = scene.createObject("Camera");
        eye->transform().setPosition({0.f, 40.f, 0.f});
        // The camera looks straight down, parallel to the y axis, so y cannot serve as the up
        // direction; z is given instead.
        eye->transform().lookAt({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
        camera = eye->addComponent<engine::Camera>();

        auto owned = std::make_shared<AbilityConfig>();
        owned->MaxAbilityAmount = 2;
        owned->FillingDurationInSec = 10.f;
        owned->Damage = 40.f;
        owned->ActionRadius = 10.f;
        owned->FlyingDuration = 1.f;
        // The mask holds the ground's layer bit alone, so a tap's ray is tested against the ground
        // layer.
        owned->MaskRaycaster = static_cast<int>(engine::layerBit(GROUND_LAYER));
        owned->AbilityPrefab = Template("Rocket");
        owned->LandmarkPrefab = Template("Marker");
        owned->ExplosionParticle = Template("Explosion");
        config = owned;

        // The rocket and the raycaster need each other. The raycaster is built with a reference to
        // the still uninitialised rocket, and rocket.Init then receives the finished timer and
        // raycaster. Neither may be used before that call.
        timer = std::make_unique<AbilityTimer>(nullptr, *config, &sounds, *runner);
        raycaster = std::make_unique<AbilityRaycaster>(static_cast<engine::LayerMask>(config->MaskRaycaster), rocket,
                                                       *timer, camera);
        rocket.Init(config, *runner, finder, nullptr, *timer, *raycaster, &sounds);
        data = std::make_unique<AbilityData>(config, *timer, *raycaster);
        // Both lists are still empty here. Enemies are added to them later, so the tests rely on
        // the finder reading these same lists when a strike lands.
        finder.Init(players, enemies);
        engine_.runFrame(FRAME);
    }

    // The scene owns the dummy; the returned pointer is for reading its hits. Without the entry in
    // enemies the finder would have no way to reach it.
    TargetDummy* Enemy(glm::vec3 position) {
        auto* dummy = engine_.scenes().activeScene().createObject("Enemy")->addComponent<TargetDummy>();
        dummy->transform().setPosition(position);
        enemies.push_back(dummy);
        return dummy;
    }
    // One battle frame: the battle ticks the ability after the participants.
    void BattleFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            data->Tick();
            engine_.runFrame(FRAME);
        }
    }
    // Adding 0.5 rounds to the nearest whole frame, since a plain cast could lose a frame to float
    // error: 1.5 s gives 90 frames and 10 s plus one FRAME gives 601.
    void BattleSeconds(float seconds) { BattleFrames(static_cast<int>(seconds / FRAME + 0.5f)); }
    // Runs the frame before the tick, the reverse of BattleFrames, so that the ability sees the
    // press at once. The stock and sounds can be checked right after the call. The release is only
    // queued here and is left for the next frame that runs.
    void TapAt(glm::vec3 world) {
        const glm::vec3 screen = camera->worldToScreenPoint(world);
        input->pointerDown({screen.x, screen.y});
        engine_.runFrame(FRAME);  // the press is seen in the next frame's input
        data->Tick();
        input->pointerUp({screen.x, screen.y});
    }
    // Objects already marked for destruction are left out, as they may still be listed among the
    // roots.
    int CountRoots(const std::string& name) {
        int n = 0;
        for (const auto& root : engine_.scenes().activeScene().roots())
            n += root->name() == name && !root->isDestroying();
        return n;
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the timer,
    // raycaster and rocket that refer to its objects.
    engine::Engine engine_;
    engine::Input* input = nullptr;
    engine::Camera* camera = nullptr;
    TestRoutineRunner* runner = nullptr;
    RecordingSounds sounds;
    std::shared_ptr<const AbilityConfig> config;
    TargettableList players, enemies;
    TargetFinder finder;
    RocketAbility rocket;
    std::unique_ptr<AbilityTimer> timer;
    std::unique_ptr<AbilityRaycaster> raycaster;
    std::unique_ptr<AbilityData> data;
};

TEST_F(AbilityTest, TheStockChargesToItsSizeAndSpendingFromFullRestartsTheCharge) {
    // This is 601 frames, one more than the 600 that make ten seconds, so accumulated float error
    // cannot leave the charge just short.
    BattleSeconds(10.f + FRAME);
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 1);
    BattleSeconds(10.f + FRAME);
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 2);
    BattleSeconds(30.f);
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 2) << "a full stock stops charging";

    ASSERT_TRUE(timer->TryUseAbility());
    // Nine seconds is below the ten of a full charge. Had the idle 30 s been banked, the stock
    // would be back at 2 here.
    BattleSeconds(9.f);
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 1) << "spending from full starts the charge from empty";
    ASSERT_TRUE(timer->TryUseAbility());
    // The 9 s already charged survive the second spend, and 1.5 s more makes 10.5 s, enough for
    // one rocket. A restart from empty would still show 0.
    BattleSeconds(1.5f);
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 1) << "spending below full keeps the partial charge";
    // One rocket is left: the first call spends it, and the second must then refuse, which makes
    // the whole condition false.
    EXPECT_FALSE(timer->TryUseAbility() && timer->TryUseAbility()) << "the stock never goes below zero";
}

TEST_F(AbilityTest, ARestrictedStockNeitherChargesNorSpendsAndResumesFromEmpty) {
    timer->GetNewAbilityCount();
    BattleSeconds(5.f);
    timer->SetRestricion(true);
    // Twenty seconds would be worth two charges if the restriction did not stop them.
    BattleSeconds(20.f);
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 1);
    EXPECT_FALSE(timer->TryUseAbility());
    timer->SetRestricion(false);
    // If the 5 s from before the restriction had been kept, 9 s more would make 14 s and the stock
    // would already be 2.
    BattleSeconds(9.f);
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 1) << "the charge restarted from 0, not from 5 s";
    BattleSeconds(1.5f);
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 2);
}

TEST_F(AbilityTest, ATapOnTheGroundLandsAfterTheFlightAndHitsOnlyEnemiesInsideTheBlast) {
    // The damage reaches 0.7 of ActionRadius 10, measured on the ground.
    TargetDummy* centre = Enemy({3.f, 0.f, 3.f});
    // The ground distance is 6.9, just under the reach of 7. Measured in space with the height of
    // 5 it would be about 8.5 and miss, so this dummy shows that height is ignored.
    TargetDummy* inside = Enemy({3.f + 6.9f, 5.f, 3.f});
    TargetDummy* outside = Enemy({3.f, 0.f, 3.f + 7.1f});
    timer->GetNewAbilityCount();
    // Cleared so that the comparison below holds only what the tap itself plays.
    sounds.played.clear();

    TapAt({3.f, 0.f, 3.f});
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 0);
    EXPECT_EQ(sounds.played, std::vector<AudioType>{AudioType::Ability_Rocket});
    ASSERT_EQ(CountRoots("Rocket"), 1);
    const glm::vec3 launch = engine_.scenes().find("Rocket")->transform().position();
    EXPECT_NEAR(launch.y, 30.f, 1.f) << "the rocket comes from 30 units up";
    EXPECT_LE(glm::length(glm::vec2(launch.x - 3.f, launch.z - 3.f)), 10.f + 1e-3f);

    // Together with the 0.2 s below this brackets the flight of 1 s: 54 frames leave the rocket in
    // the air, and 66 are enough for it to land.
    BattleSeconds(0.9f);
    EXPECT_TRUE(centre->hits.empty()) << "still in the air";
    BattleSeconds(0.2f);
    EXPECT_EQ(centre->hits, std::vector<float>{40.f});
    EXPECT_EQ(inside->hits, std::vector<float>{40.f}) << "height does not count";
    EXPECT_TRUE(outside->hits.empty());
    EXPECT_FALSE(centre->aggro) << "a strike does not start aggression";
    EXPECT_EQ(CountRoots("Rocket"), 0);
    EXPECT_EQ(CountRoots("Explosion"), 1);
    EXPECT_EQ(sounds.played.back(), AudioType::Destroying_AbilityRocket);
}

TEST_F(AbilityTest, TapsThatFireNothingCostNothing) {
    // An interface element over the bottom-left quarter of the screen.
    engine::Object* canvas = engine_.scenes().activeScene().createObject("Canvas");
    canvas->addComponent<engine::RectTransform>();
    canvas->addComponent<engine::Canvas>();
    engine::Object* button = canvas->createChild("Button");
    auto* rect = button->addComponent<engine::RectTransform>();
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {0.5f, 0.5f};
    // A zero size adds nothing to the anchored area, so the button covers exactly the quarter
    // between the two anchors, with the point (10, 10) inside it.
    rect->size = {0.f, 0.f};
    button->addComponent<engine::Image>();
    engine_.runFrame(FRAME);
    ASSERT_TRUE(engine_.module<engine::UiInput>()->isOverUi({10.f, 10.f}));

    timer->GetNewAbilityCount();
    // Follows the ray down to y = 0 by solving origin.y + t * direction.y = 0. From a height of 40
    // with direction.y at -0.8, t is 50. TapAt projects the result back to the screen, where it
    // meets the button.
    const glm::vec3 underButton = [&] {
        const engine::Ray ray = camera->screenPointToRay({10.f, 10.f});
        return ray.origin + ray.direction * (ray.origin.y / -ray.direction.y);
    }();
    TapAt(underButton);
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 1) << "a tap on the interface fires nothing";

    TapAt({500.f, 0.f, 500.f});  // off the ground: the ray hits nothing
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 1);

    // Spends the only rocket, so the next tap is on open ground and fails for want of stock alone.
    ASSERT_TRUE(timer->TryUseAbility());
    sounds.played.clear();
    TapAt({0.f, 0.f, 0.f});
    EXPECT_TRUE(sounds.played.empty()) << "an empty stock refuses quietly";
    EXPECT_EQ(CountRoots("Rocket"), 0);
}

TEST_F(AbilityTest, AForcedStrikeIgnoresTheStockAndAddedRocketsPassTheSize) {
    TargetDummy* enemy = Enemy({0.f, 0.f, 0.f});
    // The stock is zero and restricted as well, so an ordinary use would be refused on both
    // counts.
    timer->SetRestricion(true);
    const glm::vec3 screen = camera->worldToScreenPoint({0.f, 0.f, 0.f});
    rocket.ForceUseAbility({screen.x, screen.y});
    BattleSeconds(1.2f);
    EXPECT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 0);
    // The configured size is 2, so reaching 3 shows that AddAbility is not capped by it.
    for (int i = 0; i < 3; ++i) rocket.AddAbility();
    EXPECT_EQ(timer->CurrentAbilitiesAmount(), 3);
    EXPECT_EQ(rocket.GetWorldTouchPosition({-5000.f, -5000.f}), AbilityRaycaster::MISS_POINT);
}

}  // namespace
}  // namespace game
