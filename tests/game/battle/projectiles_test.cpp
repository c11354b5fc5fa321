// Projectiles in flight against a small battle of fake participants found
// through the real TargetFinder: bullet timing and following, blasts and
// their pushes per kind, the arc, pools, degenerate flights, the factory's
// bad-content paths and the shipped catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/assets/content_library.h"
#include "engine/assets/content_scene_source.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/battle/projectiles/bullet_projectile.h"
#include "game/battle/projectiles/parabolic_rocket.h"
#include "game/battle/projectiles/projectiles_container.h"
#include "game/battle/projectiles/projectiles_factory.h"
#include "game/battle/projectiles/straight_rocket_one_direction_pushing.h"
#include "game/battle/projectiles/straight_rocket_radial_pushing.h"
#include "game/battle/target_finder.h"
#include "tests/support/fixture_helpers.h"

namespace game {

// What one GetDamage call passed, with the name of the object it reached. The tests read these by
// index, so the order of the calls matters.
struct Hit {
    std::string receiver;
    float damage = 0.f;
    glm::vec3 direction{0.f};
    bool isStartAggro = false;
};

// A participant that stands where it is put and writes down its hits.
class FakeParticipant : public ITargettable {
    ENGINE_REFLECTED(FakeParticipant)
public:
    static void describe(engine::Fields<FakeParticipant>& f) { f.base<engine::Component>(); }

    // Both pointers have to be set before the first shot, since GetDamage and GetShootTargetPoint
    // use them unchecked. AddParticipant does this; the hits belong to the fixture and the shoot
    // point is a child of the body.
    std::vector<Hit>* hits = nullptr;
    engine::Object* shootPoint = nullptr;

    // A participant never dies, however much damage it takes, so one receiver can serve for
    // hundreds of shots.
    bool IsDead() const override { return false; }
    engine::Transform& GetTransform() override { return transform(); }
    engine::Transform& GetShootTargetPoint() override { return shootPoint->transform(); }
    void RequestState(const StateRequest&) override {}
    void Tick() override {}
    void LateTick() override {}
    // The direction is kept just as it was passed, without normalizing, so the tests also see its
    // length.
    void GetDamage(float damage, glm::vec3 directionFrom, bool isStartAggro) override {
        hits->push_back({object().name(), damage, directionFrom, isStartAggro});
    }
    void SetFreeze(float) override {}
    IDamagable* DamageReceiver() override { return nullptr; }
    bool IsAggrable() const override { return true; }
    int GetHealthAmount() const override { return 100; }
    bool IsBoss() const override { return false; }
    void TriggerMovement() override {}
    void SetAttacked() override {}
};

ENGINE_REGISTER(FakeParticipant)

namespace {

using testsupport::GetField;
using testsupport::SetField;
using Pair = ProjectilesContainer::ProjectileTypePrefabPair;
using PrefabPtr = std::shared_ptr<const engine::Prefab>;

constexpr float kFrame = 1.f / 60.f;

// Keeps the sounds in the order in which they were asked for, so that with one shot index 0 is the
// shot and index 1 the blast.
class RecordingSounds : public ISoundEffects {
public:
    void PlaySound(AudioType type, bool layered) override { played.push_back({type, layered}); }
    std::vector<std::pair<AudioType, bool>> played;
};

// Compares by distance, so one tolerance covers all three axes. A tolerance of 0 asks for an exact
// match, and a NaN in any axis fails.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.f, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y
        << ", " << expected.z << ")";
}

// The direction runs from the second argument to the first, with height ignored. The two points
// must differ in x or z, because normalizing a zero vector gives NaN.
glm::vec3 PlanarDirection(glm::vec3 to, glm::vec3 from) {
    const glm::vec3 v{to.x - from.x, 0.f, to.z - from.z};
    return glm::normalize(v);
}

// A plain object template, for blast effects and a template with no
// projectile on it.
PrefabPtr MarkerTemplate(const std::string& name) {
    // The path built here, such as "test/NoProjectileHere.json", is what a warning about this
    // template shows.
    return std::make_shared<engine::Prefab>("test/" + name + ".json", std::make_unique<engine::Object>(name));
}

// A projectile template of kind K: the kind on the root, a trail child.
template <class K>
PrefabPtr ProjectileTemplate(float speed, const std::function<void(K&)>& tune = {}) {
    // The trail handle points to a child of the same root, as the projectile and its trail make up
    // one template. All fields are set here, before the prefab is made, because PrefabPtr gives
    // only const access afterwards.
    auto root = std::make_unique<engine::Object>("Shot");
    auto* kind = root->addComponent<K>();
    auto* trail = root->createChild("Trail")->addComponent<engine::TrailRenderer>();
    SetField(*kind, "_trail", engine::Handle<engine::TrailRenderer>(trail));
    SetField(*kind, "_flyingSpeed", speed);
    if (tune) tune(*kind);
    return std::make_shared<engine::Prefab>("test/shot.json", std::move(root));
}

// Height 0 at both ends and 1 halfway: the parabola 4t(1 - t).
engine::AnimationCurve ArcProfile() {
    // The last two numbers of each key are the slopes of 4t(1 - t), which are 4 - 8t: 4 at the
    // start, 0 halfway and -4 at the end. With exact slopes at its keys, a cubic curve follows the
    // parabola all the way, so a test can compare heights with the formula.
    return engine::AnimationCurve({{0.f, 0.f, 4.f, 4.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, -4.f, -4.f}});
}

template <class K>
PrefabPtr RocketTemplate(float speed, PrefabPtr blast) {
    // A null `blast` makes a rocket without an explosion effect, which the tests use when only
    // flight or hits matter. The curve is set for the parabolic kind alone, as the straight ones
    // are given none.
    return ProjectileTemplate<K>(speed, [&](K& rocket) {
        SetField(rocket, "_explosionParticle", blast);
        if constexpr (std::is_same_v<K, ParabolicRocket>) SetField(rocket, "_parabolicMovementCurve", ArcProfile());
    });
}

class ProjectilesTest : public ::testing::Test {
protected:
    // The finder is given the two lists while they are still empty. Participants added later, or
    // lists cleared between cases, have to be seen through it without another Init.
    void SetUp() override { finder.Init(players, enemies); }

    // The shoot point is a child 1 above the body, so it moves along when a test moves the body. A
    // receiver placed at (0, 0, 10) is aimed at in (0, 1, 10).
    FakeParticipant* AddParticipant(TargettableList& side, const std::string& name, glm::vec3 position) {
        engine::Object* body = engine_.scenes().activeScene().createObject(name);
        body->transform().setPosition(position);
        auto* participant = body->addComponent<FakeParticipant>();
        participant->hits = &hits;
        participant->shootPoint = body->createChild("ShootPoint");
        participant->shootPoint->transform().setLocalPosition({0.f, 1.f, 0.f});
        side.emplace_back(participant);
        return participant;
    }
    // The pairs and the source path are set before Init, which builds the lookup from the pairs
    // and names the path in its warnings. A test may call this repeatedly: each call replaces the
    // container and the factory, and with them the pools.
    void MakeFactory(std::vector<Pair> pairs) {
        container = std::make_shared<ProjectilesContainer>();
        container->sourcePath = "battle/projectiles.json";
        SetField(*container, "_projectilePairs", std::move(pairs));
        container->Init();
        factory = std::make_unique<ProjectilesFactory>();
        factory->Init(container, &finder, &sounds);
    }
    // Inactive projectiles have to be counted too, since those waiting in a pool, or just handed
    // out, are inactive.
    std::size_t ProjectileCount() { return engine_.scenes().findObjectsOfType<Projectile>(true).size(); }
    std::size_t ObjectCount() {
        std::size_t count = 0;
        // The walk is a std::function because a lambda can't call itself by name. It visits
        // children at every depth, so trails inside pooled projectiles are counted as well.
        std::function<void(const engine::Object&)> visit = [&](const engine::Object& o) {
            ++count;
            for (const auto& child : o.children()) visit(*child);
        };
        for (const auto& root : engine_.scenes().activeScene().roots()) visit(*root);
        return count;
    }
    // Frames until the projectile is back in its pool; -1 if it never is.
    int FramesUntilLanded(Projectile* projectile, int limit, const std::function<void()>& betweenFrames = {}) {
        // Landing shows as the object turning inactive, so the projectile has to be flying
        // already: one that was never started would be reported as landed after 1 frame.
        // `betweenFrames` runs before each frame, so what it moves is seen by the frame that
        // follows.
        for (int frame = 1; frame <= limit; ++frame) {
            if (betweenFrames) betweenFrames();
            engine_.runFrame(kFrame);
            if (!projectile->object().activeSelf()) return frame;
        }
        return -1;
    }

    // Members are destroyed from last to first. The factory therefore goes before the finder and
    // the sounds whose addresses it was given, and the engine with its scene goes last.
    engine::Engine engine_;
    TargettableList players, enemies;
    TargetFinder finder;
    RecordingSounds sounds;
    std::vector<Hit> hits;
    std::shared_ptr<ProjectilesContainer> container;
    std::unique_ptr<ProjectilesFactory> factory;
};

// The shot is 10 long at 20 per second, so it should land after 0.5 s. The receiver's walk changes
// the direction of the line but not this time.
TEST_F(ProjectilesTest, BulletLandsAfterLengthOverSpeedFollowingItsMovingReceiver) {
    MakeFactory({{ProjectileType::Bullet_0, ProjectileTemplate<BulletProjectile>(20.f), nullptr}});
    FakeParticipant* receiver = AddParticipant(enemies, "Receiver", {0.f, 0.f, 10.f});
    Projectile* bullet = factory->SpawnProjectile(ProjectileType::Bullet_0, AudioType::Shoot_Soldier);
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(bullet->object().activeSelf()) << "handed out inactive";
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0], std::make_pair(AudioType::Shoot_Soldier, false));

    const glm::vec3 start{0.f, 1.f, 0.f};
    bullet->transform().setPosition(start);
    bullet->StartFlying(25.f, receiver, start, receiver->GetShootTargetPoint().position());
    ExpectNear(bullet->transform().forward(), {0.f, 0.f, 1.f}, 1e-4f);

    // The receiver walks sideways; the bullet stays on the line to its
    // shoot point of the moment.
    int frames = 0;
    // The limit of 60 frames, twice the expected flight, ends the loop even if the bullet never
    // lands.
    for (; frames < 60 && bullet->object().activeSelf(); ++frames) {
        receiver->transform().translate({2.f * kFrame, 0.f, 0.f});
        engine_.runFrame(kFrame);
        if (!bullet->object().activeSelf()) break;
        // `frames` counts completed rounds and the current frame has just run, hence the + 1.
        // After 15 frames t is 0.25 × 20 / 10 = 0.5, and the bullet should be halfway to where the
        // shoot point is now. The length stays the 10 measured at launch.
        const float t = static_cast<float>(frames + 1) * kFrame * 20.f / 10.f;
        ExpectNear(bullet->transform().position(), start + (receiver->GetShootTargetPoint().position() - start) * t,
                   1e-3f);
    }
    // Leaving by the break skips the increment, so the landing frame is again `frames` + 1. The
    // landing may come one frame late, because the sum of sixtieths can fall just short of 0.5.
    const float landedAfter = static_cast<float>(frames + 1) * kFrame;
    EXPECT_GE(landedAfter, 0.5f - 1e-4f);
    EXPECT_LE(landedAfter, 0.5f + kFrame + 1e-4f);

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].damage, 25.f);
    EXPECT_TRUE(hits[0].isStartAggro);
    // The direction is measured from the start to the shoot point at the moment of landing, not to
    // where the bullet was first aimed.
    ExpectNear(hits[0].direction, glm::normalize(receiver->GetShootTargetPoint().position() - start), 1e-5f);
    EXPECT_EQ(sounds.played.size(), 1u) << "a bullet lands silently";

    // The tracer stays in the world where the bullet ended, fading there.
    auto* trail = GetField<engine::Handle<engine::TrailRenderer>>(*bullet, "_trail").get();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->object().parent(), nullptr);
    EXPECT_TRUE(trail->object().activeInHierarchy());
    ExpectNear(trail->transform().position(), bullet->transform().position(), 1e-5f);
}

TEST_F(ProjectilesTest, PoolsReuseTheProjectileReturnedFirstAndGrowWhileAllFly) {
    MakeFactory({{ProjectileType::Bullet_0, ProjectileTemplate<BulletProjectile>(20.f), nullptr}});
    Projectile* first = factory->SpawnProjectile(ProjectileType::Bullet_0, AudioType::None);
    Projectile* second = factory->SpawnProjectile(ProjectileType::Bullet_0, AudioType::None);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "nothing was free: a new one";

    // The second goes back before the first, so the expected order shows a queue; a stack would
    // hand out the first one here.
    second->PullObjectToPool();
    first->PullObjectToPool();
    EXPECT_EQ(factory->SpawnProjectile(ProjectileType::Bullet_0, AudioType::None), second);
    EXPECT_EQ(factory->SpawnProjectile(ProjectileType::Bullet_0, AudioType::None), first);
    // Both are out again by now, so the empty pool has to make a third one rather than hand out a
    // projectile twice.
    Projectile* third = factory->SpawnProjectile(ProjectileType::Bullet_0, AudioType::None);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(ProjectileCount(), 3u);

    // A reused projectile takes its trail home again, with no old points.
    FakeParticipant* receiver = AddParticipant(enemies, "Receiver", {0.f, 0.f, 3.f});
    // A flight of 3 at 20 per second takes 0.15 s, about 9 frames, well within the limit of 60.
    first->StartFlying(1.f, receiver, {0.f, 1.f, 0.f}, {0.f, 1.f, 3.f});
    ASSERT_GT(FramesUntilLanded(first, 60), 0);
    auto* trail = GetField<engine::Handle<engine::TrailRenderer>>(*first, "_trail").get();
    // After landing the trail is detached and still holds points. Both are asserted because the
    // checks after the second launch would prove nothing if the trail had never left.
    ASSERT_EQ(trail->object().parent(), nullptr);
    ASSERT_FALSE(trail->points().empty());
    EXPECT_EQ(factory->SpawnProjectile(ProjectileType::Bullet_0, AudioType::None), first);
    // The position is set before StartFlying, as in the other tests. The trail has to come home to
    // this new place with its points cleared, or it would draw a streak from the old landing spot.
    first->transform().setPosition({5.f, 1.f, 0.f});
    first->StartFlying(1.f, receiver, {5.f, 1.f, 0.f}, {0.f, 1.f, 3.f});
    EXPECT_EQ(trail->object().parent(), first->object().findChild("Trail")->parent());
    EXPECT_EQ(trail->objectPtr(), first->object().findChild("Trail"));
    EXPECT_TRUE(trail->points().empty());
    ExpectNear(trail->transform().position(), {5.f, 1.f, 0.f}, 1e-5f);
}

// Each call of `fire` sends three bullets and a rocket over a distance of 2, which takes 0.1 s or
// about 6 frames. Only a few volleys are in the air at once, so 30 frames are enough to fill the
// pools.
TEST_F(ProjectilesTest, SteadyFireMakesNothingNewOnceThePoolsAreWarm) {
    MakeFactory(
        {{ProjectileType::Bullet_0, ProjectileTemplate<BulletProjectile>(20.f), nullptr},
         {ProjectileType::StraightRocket_0, RocketTemplate<StraightRocketRadialPushing>(20.f, nullptr), nullptr}});
    FakeParticipant* receiver = AddParticipant(enemies, "Receiver", {0.f, 0.f, 2.f});
    auto fire = [&] {
        for (int shot = 0; shot < 3; ++shot) {
            Projectile* bullet = factory->SpawnProjectile(ProjectileType::Bullet_0, AudioType::None);
            bullet->StartFlying(1.f, receiver, {0.f, 1.f, 0.f}, {0.f, 1.f, 2.f});
        }
        Projectile* rocket = factory->SpawnProjectile(ProjectileType::StraightRocket_0, AudioType::None);
        rocket->StartFlying(1.f, {0.f, 1.f, 0.f}, {0.f, 1.f, 2.f}, 1.f, TeamIndex::Player, receiver);
        engine_.runFrame(kFrame);
    };
    for (int frame = 0; frame < 30; ++frame) fire();
    const std::size_t warmProjectiles = ProjectileCount();
    // Objects are counted besides projectiles, because a trail or another helper object left
    // behind by each shot would not show in the number of projectiles.
    const std::size_t warmObjects = ObjectCount();
    for (int frame = 0; frame < 300; ++frame) fire();
    EXPECT_EQ(ProjectileCount(), warmProjectiles);
    EXPECT_EQ(ObjectCount(), warmObjects);
    // The 330 volleys of 4 shots make 1320. Apart from the last few still flying, each hits the
    // one receiver, so more than 1000 hits prove that the shots really landed and were not just
    // pooled.
    EXPECT_GT(hits.size(), 1000u);
}

// Every explosive kind: who is inside the blast and which way each is pushed.
TEST_F(ProjectilesTest, BlastHitsOpponentsStrictlyInsideAroundTheLaunchEndPoint) {
    // The kinds differ in where the push comes from: the point where the rocket lands, or the
    // point it was fired from.
    enum class PushFrom { Rocket, Shooter };
    struct Case {
        const char* kind;
        std::function<PrefabPtr(PrefabPtr)> rocket;
        PushFrom pushFrom;
    };
    const std::vector<Case> cases = {
        {"ParabolicRocket", [](PrefabPtr b) { return RocketTemplate<ParabolicRocket>(16.f, b); }, PushFrom::Rocket},
        {"StraightRocketOneDirectionPushing",
         [](PrefabPtr b) { return RocketTemplate<StraightRocketOneDirectionPushing>(16.f, b); }, PushFrom::Shooter},
        {"StraightRocketRadialPushing",
         [](PrefabPtr b) { return RocketTemplate<StraightRocketRadialPushing>(16.f, b); }, PushFrom::Rocket},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Emptying the lists takes the previous case's participants out of the battle. Their
        // objects stay in the scene, but the finder no longer offers them as targets.
        players.clear();
        enemies.clear();
        hits.clear();
        sounds.played.clear();
        // All three kinds are registered under the same type. The type is only the key into the
        // catalogue; the behaviour comes from the component on the template.
        MakeFactory({{ProjectileType::ParabolicRocket_0, c.rocket(MarkerTemplate("Blast")), nullptr}});

        // The blast is centred on x = 0, z = 0 with radius 3. "Inside" is about 2.94 away and is
        // hit. "HighAbove" is 2.5 away in the plane and is hit although it is 6 up. "OnTheEdge" is
        // exactly 3 away and is spared, and "OwnSide" is spared for its team.
        FakeParticipant* target = AddParticipant(enemies, "Target", {0.f, 0.f, 0.f});
        AddParticipant(enemies, "Inside", {2.9f, 0.f, 0.5f});
        AddParticipant(enemies, "HighAbove", {0.f, 6.f, -2.5f});
        AddParticipant(enemies, "OnTheEdge", {3.f, 0.f, 0.f});
        AddParticipant(players, "OwnSide", {1.f, 0.f, 0.f});

        const glm::vec3 start{0.f, 1.f, -8.f};
        Projectile* rocket = factory->SpawnProjectile(ProjectileType::ParabolicRocket_0, AudioType::Shoot_Tank);
        ASSERT_NE(rocket, nullptr);
        rocket->transform().setPosition(start);
        rocket->StartFlying(40.f, start, target->GetShootTargetPoint().position(), 3.f, TeamIndex::Player, target);
        // The target runs away: the blast stays where it stood at launch.
        // 8 units at 16 per second: 30 frames, or one more as the sum of frame times rounds.
        const int frames = FramesUntilLanded(rocket, 120, [&] { target->transform().translate({0.2f, 0.f, 0.f}); });
        EXPECT_GE(frames, 30);
        EXPECT_LE(frames, 31);

        const glm::vec3 landed = rocket->transform().position();
        // The expected push starts at the landing point for two kinds and at the shooter for the
        // one-direction kind. Only x and z count, so the shot's height of 1 has no effect.
        const glm::vec3 origin = c.pushFrom == PushFrom::Rocket ? landed : start;
        // The target moves 0.2 before each frame, about 6 in all, and is outside the radius at
        // landing. That leaves two hits, in the order in which the enemies were added.
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_EQ(hits[0].receiver, "Inside");
        EXPECT_EQ(hits[1].receiver, "HighAbove");
        ExpectNear(hits[0].direction, PlanarDirection({2.9f, 0.f, 0.5f}, origin), 1e-4f);
        ExpectNear(hits[1].direction, PlanarDirection({0.f, 6.f, -2.5f}, origin), 1e-4f);
        for (const Hit& hit : hits) {
            EXPECT_EQ(hit.damage, 40.f) << "full damage to everyone inside";
            EXPECT_TRUE(hit.isStartAggro);
        }
        ASSERT_EQ(sounds.played.size(), 2u);
        // The blast's sound is layered while the shot's is not, so many blasts can be told apart
        // from shots by this flag.
        EXPECT_EQ(sounds.played[1], std::make_pair(AudioType::Destroying_Projectile, true));
        // The effect lies beside the rocket under the same parent, so it is looked up there and
        // not among the rocket's children.
        engine::Object* blast = rocket->object().parent()->findChild("Blast");
        ASSERT_NE(blast, nullptr);
        ExpectNear(blast->transform().position(), landed, 1e-5f);
    }
}

// The flight is 10 long at 10 per second and lasts 1 s. Frames of 0.05 s therefore give round
// steps of t, with frame 10 exactly halfway.
TEST_F(ProjectilesTest, ParabolicRocketPeaksAtMaxHeightHalfwayWithItsNoseAlongThePath) {
    MakeFactory({{ProjectileType::ParabolicRocket_0, RocketTemplate<ParabolicRocket>(10.f, nullptr), nullptr}});
    Projectile* rocket = factory->SpawnProjectile(ProjectileType::ParabolicRocket_0, AudioType::None);
    const glm::vec3 start{0.f, 1.f, 0.f}, end{0.f, 1.f, 10.f};
    rocket->transform().setPosition(start);
    rocket->StartFlying(1.f, start, end, 1.f, TeamIndex::Enemy, nullptr);

    glm::vec3 previous = start;
    float peak = 0.f;
    int peakFrame = 0;
    // Nineteen frames end at t = 0.95, so the rocket is still in the air at every check; the
    // twentieth would bring it to its end.
    for (int frame = 1; frame <= 19; ++frame) {
        engine_.runFrame(0.05f);  // t grows by 0.05 a frame
        const glm::vec3 here = rocket->transform().position();
        // The nose follows the step just made, from the last position to this one, so the first
        // frame is compared with the start.
        ExpectNear(rocket->transform().forward(), glm::normalize(here - previous), 1e-4f);
        const float t = 0.05f * static_cast<float>(frame);
        // The first 4 is the rise at the top, the second belongs to the curve 4t(1 - t). At frame
        // 5, t is 0.25 and the rise is 4 × 0.75 = 3.
        EXPECT_NEAR(here.y - 1.f, 4.f * 4.f * t * (1.f - t), 1e-3f);
        EXPECT_NEAR(here.z, 10.f * t, 1e-3f);
        if (here.y > peak) {
            peak = here.y;
            peakFrame = frame;
        }
        previous = here;
    }
    EXPECT_EQ(peakFrame, 10);
    EXPECT_NEAR(peak, 1.f + 4.f, 1e-3f);
}

// With start and end at the same point there is no length to divide by and no direction to
// normalize. Each kind still has to land and report its damage, with a zero direction and not NaN.
TEST_F(ProjectilesTest, FlightOfNoLengthLandsInItsFirstFrameOfRunningTime) {
    const std::vector<std::pair<const char*, PrefabPtr>> kinds = {
        {"BulletProjectile", ProjectileTemplate<BulletProjectile>(20.f)},
        {"ParabolicRocket", RocketTemplate<ParabolicRocket>(20.f, nullptr)},
        {"StraightRocketOneDirectionPushing", RocketTemplate<StraightRocketOneDirectionPushing>(20.f, nullptr)},
        {"StraightRocketRadialPushing", RocketTemplate<StraightRocketRadialPushing>(20.f, nullptr)},
    };
    FakeParticipant* receiver = AddParticipant(enemies, "Receiver", {0.f, 0.f, 0.f});
    const glm::vec3 point = receiver->GetShootTargetPoint().position();
    for (const auto& [kind, prefab] : kinds) {
        SCOPED_TRACE(kind);
        hits.clear();
        MakeFactory({{ProjectileType::Plasma, prefab, nullptr}});
        Projectile* projectile = factory->SpawnProjectile(ProjectileType::Plasma, AudioType::None);
        projectile->transform().setPosition(point);
        projectile->StartFlying(7.f, point, point, 1.f, TeamIndex::Player, receiver);
        // With time stopped (the pause), even this flight stands still.
        engine_.time().setTimeScale(0.f);
        // A frame of no running time must not count as the arrival, or a shot fired just before
        // the pause would strike during it.
        engine_.runFrame(kFrame);
        EXPECT_TRUE(projectile->object().activeSelf());
        EXPECT_TRUE(hits.empty());
        engine_.time().setTimeScale(1.f);
        EXPECT_EQ(FramesUntilLanded(projectile, 5), 1);
        ASSERT_EQ(hits.size(), 1u);
        // The tolerance of 0 asks for exactly the zero vector. A NaN from normalizing it would
        // fail this comparison too.
        ExpectNear(hits[0].direction, glm::vec3(0.f), 0.f);
        EXPECT_EQ(hits[0].damage, 7.f);
    }
}

// The bullet takes 1 s for its 10 units. The receiver walks for 12 frames at 3 per second, which
// takes it to x = 0.6, and is then destroyed in mid-flight.
TEST_F(ProjectilesTest, BulletWhoseReceiverIsDestroyedFliesToWhereItWasLastSeen) {
    MakeFactory({{ProjectileType::Bullet_0, ProjectileTemplate<BulletProjectile>(10.f), nullptr}});
    FakeParticipant* receiver = AddParticipant(enemies, "Receiver", {0.f, 0.f, 10.f});
    const glm::vec3 start{0.f, 1.f, 0.f};
    Projectile* bullet = factory->SpawnProjectile(ProjectileType::Bullet_0, AudioType::None);
    bullet->transform().setPosition(start);
    bullet->StartFlying(5.f, receiver, start, receiver->GetShootTargetPoint().position());
    for (int frame = 0; frame < 12; ++frame) {
        receiver->transform().translate({3.f * kFrame, 0.f, 0.f});
        engine_.runFrame(kFrame);
    }
    // The point is read before the receiver is destroyed, because neither the participant nor its
    // shoot point may be used after that.
    const glm::vec3 lastSeen = receiver->GetShootTargetPoint().position();
    engine_.destroy(&receiver->object());

    // The count goes on from the 12 frames already flown. As the flight lasts 1 s, t is simply the
    // frame over 60: at frame 30 the bullet should be at (0.3, 1, 5), halfway to the last seen
    // point.
    for (int frame = 13; bullet->object().activeSelf() && frame < 120; ++frame) {
        engine_.runFrame(kFrame);
        if (!bullet->object().activeSelf()) break;
        ExpectNear(bullet->transform().position(), start + (lastSeen - start) * (static_cast<float>(frame) * kFrame),
                   1e-3f);
    }
    EXPECT_FALSE(bullet->object().activeSelf()) << "landed";
    EXPECT_TRUE(hits.empty()) << "nobody left to hit";
}

// One type is listed with a template that holds no projectile, the other is not listed at all.
// Both have to return null on every attempt but warn only on the first.
TEST_F(ProjectilesTest, UnusableTypesWarnOnceAndSpawnNothing) {
    const PrefabPtr flash = MarkerTemplate("Flash");
    // Capturing starts before the factory is made, so that warnings from Init are counted along
    // with those from spawning.
    testing::internal::CaptureStderr();
    MakeFactory({{ProjectileType::Bullet_0, ProjectileTemplate<BulletProjectile>(20.f), flash},
                 {ProjectileType::StraightRocket_0, MarkerTemplate("NoProjectileHere"), flash}});
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(factory->SpawnProjectile(ProjectileType::StraightRocket_0, AudioType::Shoot_Tank), nullptr);
        EXPECT_EQ(factory->SpawnProjectile(ProjectileType::ParabolicRocket_0, AudioType::Shoot_Artillery), nullptr);
    }
    const std::string output = testing::internal::GetCapturedStderr();
    // Counts how often a text occurs, so that three attempts can be shown to give one warning and
    // not three. The search goes on one character after each find.
    auto occurrences = [&](const std::string& word) {
        int count = 0;
        for (auto at = output.find(word); at != std::string::npos; at = output.find(word, at + 1)) ++count;
        return count;
    };
    EXPECT_EQ(occurrences("warning: battle/projectiles.json: StraightRocket_0"), 1) << output;
    EXPECT_EQ(occurrences("test/NoProjectileHere.json"), 1) << output;
    EXPECT_EQ(occurrences("warning: battle/projectiles.json: ParabolicRocket_0"), 1) << output;
    EXPECT_TRUE(sounds.played.empty()) << "no shot, no shot sound";
    // The template without a projectile may have been copied before the lack was noticed, so a
    // copy left in the scene would raise this count.
    EXPECT_EQ(ObjectCount(), 1u) << "only the factory's holder; the unusable copy is not left about";

    EXPECT_EQ(factory->SpawnParticle(ProjectileType::ParabolicRocket_0, {}, {0.f, 0.f, 1.f}), nullptr);
    // The direction is passed with length 2, while the forward vector checked below has length 1:
    // only the direction's heading matters.
    engine::Object* muzzle = factory->SpawnParticle(ProjectileType::Bullet_0, {1.f, 2.f, 3.f}, {2.f, 0.f, 0.f});
    ASSERT_NE(muzzle, nullptr);
    EXPECT_EQ(muzzle->name(), "Flash");
    ExpectNear(muzzle->transform().position(), {1.f, 2.f, 3.f}, 1e-5f);
    ExpectNear(muzzle->transform().forward(), {1.f, 0.f, 0.f}, 1e-5f);
}

// Bullet_0 is listed at positions 0 and 2. The warning has to point at /2, the entry that is
// ignored, counting from 0, while lookups go on returning the first entry's template.
TEST_F(ProjectilesTest, CatalogueListingATypeTwiceKeepsTheFirstAndSaysWhere) {
    const PrefabPtr first = MarkerTemplate("First"), second = MarkerTemplate("Second"), snow = MarkerTemplate("Snow");
    ProjectilesContainer catalogue;
    catalogue.sourcePath = "battle/projectiles.json";
    SetField(catalogue, "_projectilePairs",
             std::vector<Pair>{{ProjectileType::Bullet_0, first, nullptr},
                               {ProjectileType::SnowBall, snow, nullptr},
                               {ProjectileType::Bullet_0, second, nullptr}});
    EXPECT_EQ(catalogue.GetProjectilePair(ProjectileType::Bullet_0), nullptr) << "no lookup before Init";
    testing::internal::CaptureStderr();
    catalogue.Init();
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("battle/projectiles.json:/_projectilePairs/2: Bullet_0"), std::string::npos) << output;
    ASSERT_NE(catalogue.GetProjectilePair(ProjectileType::Bullet_0), nullptr);
    // Pointers are compared, so this asks for the very template of the first entry. SnowBall,
    // listed between the two, shows that the duplicate does not disturb its neighbours.
    EXPECT_EQ(catalogue.GetProjectilePair(ProjectileType::Bullet_0)->Prefab, first);
    EXPECT_EQ(catalogue.GetProjectilePair(ProjectileType::SnowBall)->Prefab, snow);
    EXPECT_EQ(catalogue.GetProjectilePair(ProjectileType::Plasma), nullptr);
}

// The shipped catalogue: every type fires from its template, and every flash
// and blast it leaves behind plays out and waits to be played again: the
// next volley makes no new effect.
TEST_F(ProjectilesTest, ShippedCatalogueFiresEveryTypeAndItsEffectsArePlayedAgain) {
    engine::ContentLibrary& library = engine::installContent(engine_, testsupport::ContentRoot());
    // The handler is set before the catalogue is loaded, so that an issue found in the shipped
    // content fails the test with its own text.
    library.setIssueHandler([](const engine::ContentIssue& issue) { ADD_FAILURE() << issue.text(); });
    auto catalogue = library.loadRecord<ProjectilesContainer>("battle/projectiles.json");
    ASSERT_NE(catalogue, nullptr);
    // The capture lasts until the end of the first volley. It has to stay empty, so neither a
    // duplicate entry nor an unusable template may be reported for any type.
    testing::internal::CaptureStderr();
    catalogue->Init();
    factory = std::make_unique<ProjectilesFactory>();
    factory->Init(catalogue, &finder, &sounds);
    FakeParticipant* target = AddParticipant(enemies, "Target", {0.f, 0.f, 12.f});

    std::vector<engine::Handle<engine::Object>> effects;
    std::vector<Projectile*> shots;
    for (int type = 0; type < PROJECTILE_TYPE_COUNT; ++type) {
        const auto projectileType = static_cast<ProjectileType>(type);
        SCOPED_TRACE(ProjectileTypeName(projectileType));
        Projectile* shot = factory->SpawnProjectile(projectileType, AudioType::None);
        ASSERT_NE(shot, nullptr);
        EXPECT_NE(GetField<engine::Handle<engine::TrailRenderer>>(*shot, "_trail").get(), nullptr);
        // Only explosive kinds have a blast to look for; for a bullet the cast gives null and the
        // check is skipped.
        if (auto* rocket = dynamic_cast<ExplosiveProjectile*>(shot)) {
            EXPECT_NE(GetField<PrefabPtr>(*rocket, "_explosionParticle"), nullptr);
        }
        // The muzzles stand 1 apart in x, beginning at -5. A burst is accepted only within 0.5 of
        // its own muzzle, so one that left from a neighbour's place or from the template's would
        // be noticed.
        const glm::vec3 muzzle{static_cast<float>(type) - 5.f, 1.f, 0.f};
        engine::Object* flash = factory->SpawnParticle(projectileType, muzzle, {0.f, 0.f, 1.f});
        ASSERT_NE(flash, nullptr);
        // Handles are kept and not plain pointers, because the test later asks whether the effects
        // still exist, and a pointer to a destroyed object couldn't tell.
        effects.emplace_back(flash);
        // The burst leaves from the muzzle, not from where the template stood.
        for (const engine::ParticleSystem* system : flash->getComponentsInChildren<engine::ParticleSystem>())
            for (const engine::Particle& particle : system->particles())
                EXPECT_LT(glm::distance(particle.position, muzzle), 0.5f);
        shot->transform().setPosition(muzzle);
        shot->StartFlying(1.f, muzzle, target->GetShootTargetPoint().position(), 3.f, TeamIndex::Player, target);
        shots.push_back(shot);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The 360 frames make 6 s, the time allowed for the slowest shot to land and the longest
    // effect to play out.
    for (int frame = 0; frame < 60 * 6; ++frame) engine_.runFrame(kFrame);
    for (Projectile* shot : shots) EXPECT_FALSE(shot->object().activeSelf()) << "every shot landed within 6 s";
    // The target is the sole opponent and stands still, so each type has to hit it exactly once,
    // whether directly or by its blast.
    EXPECT_EQ(hits.size(), static_cast<std::size_t>(PROJECTILE_TYPE_COUNT));
    // An effect may consist of several particle systems on its object and children; it counts as
    // playing as long as one of them is alive.
    auto playing = [](const engine::Object& effect) {
        const auto systems = effect.getComponentsInChildren<engine::ParticleSystem>();
        return std::any_of(systems.begin(), systems.end(), [](const auto* system) { return system->isAlive(); });
    };
    for (const auto& flash : effects) {
        ASSERT_TRUE(flash.alive()) << "a played-out muzzle flash is kept";
        EXPECT_FALSE(playing(*flash)) << flash->name() << " still plays after 6 s";
    }
    // What remains: the target, the projectiles and the played-out effects in
    // the holder, and the trails left behind to fade.
    const engine::Object* holder = nullptr;
    // Each root of the scene has to be accounted for: the factory's holder, the target, or a
    // detached trail. Another object here would be something that a shot left behind.
    for (const auto& root : engine_.scenes().activeScene().roots()) {
        if (root->name() == "Projectiles") {
            holder = root.get();
            for (const auto& child : root->children()) {
                // The holder has both pooled projectiles and effects as children, and a child
                // without a Projectile component is taken for an effect.
                const bool effect = child->getComponent<Projectile>() == nullptr;
                EXPECT_FALSE(effect && playing(*child)) << child->name() << " still plays after 6 s";
            }
        } else if (root->name() != "Target") {
            EXPECT_NE(root->getComponent<engine::TrailRenderer>(), nullptr) << root->name() << " outlived its effect";
        }
    }
    ASSERT_NE(holder, nullptr);
    // The number is taken when all effects of the first volley have played out. The second volley
    // asks for flashes only, so an unchanged number means that each was found among the kept ones.
    const std::size_t kept = holder->children().size();
    for (int type = 0; type < PROJECTILE_TYPE_COUNT; ++type) {
        // Places and direction differ from those of the first volley. A flash that was played
        // again without being moved and turned would fail the checks below.
        const glm::vec3 muzzle{0.f, 2.f, static_cast<float>(type)};
        engine::Object* flash = factory->SpawnParticle(static_cast<ProjectileType>(type), muzzle, {1.f, 0.f, 0.f});
        ASSERT_NE(flash, nullptr);
        EXPECT_TRUE(playing(*flash));
        ExpectNear(flash->transform().position(), muzzle, 1e-5f);
        ExpectNear(flash->transform().forward(), {1.f, 0.f, 0.f}, 1e-5f);
        for (const engine::ParticleSystem* system : flash->getComponentsInChildren<engine::ParticleSystem>())
            for (const engine::Particle& particle : system->particles())
                EXPECT_LT(glm::distance(particle.position, muzzle), 0.5f);
    }
    EXPECT_EQ(holder->children().size(), kept) << "the second volley's flashes are the first's, played again";
}

}  // namespace
}  // namespace game
