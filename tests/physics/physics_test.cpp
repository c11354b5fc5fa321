// Physics world: rays through screen points against layer masks, colliders
// following their objects, bodies falling, pushed, removed and re-added.
#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

constexpr int kGroundLayer = 8;
constexpr int kCellLayer = 9;
constexpr int kUnitLayer = 10;

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { world = engine.addModule(std::make_unique<PhysicsWorld>()); }

    Object* makeBox(const std::string& name, glm::vec3 position, glm::vec3 size, int layer) {
        Object* o = engine.scenes().activeScene().createObject(name);
        o->transform().setPosition(position);
        o->setLayer(layer);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
    Object* makeGround() { return makeBox("Ground", {0, -0.5f, 0}, {100, 1, 100}, kGroundLayer); }
    // A dynamic sphere of radius 0.5.
    RigidBody* makeBall(glm::vec3 position, float mass = 1.f) {
        Object* o = engine.scenes().activeScene().createObject("Ball");
        o->setLayer(kUnitLayer);
        o->transform().setPosition(position);
        o->addComponent<SphereCollider>();
        RigidBody* body = o->addComponent<RigidBody>();
        body->setMass(mass);
        return body;
    }
    void runSeconds(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) engine.runFrame(0.02f);
    }

    Engine engine;
    PhysicsWorld* world = nullptr;
};

// A camera at (0, 10, -10) looking at the origin, 800x600 pixels.
struct TestCamera {
    glm::vec3 eye{0, 10, -10};
    glm::mat4 view = glm::lookAtLH(eye, glm::vec3(0), glm::vec3(0, 1, 0));
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.f), 800.f / 600.f, 0.3f, 500.f);
    glm::vec4 viewport{0, 0, 800, 600};
    Ray through(glm::vec2 pixel) const { return PhysicsWorld::screenPointToRay(projection * view, viewport, pixel); }
};

TEST_F(PhysicsTest, RayThroughScreenCentreHitsTheNearestColliderOnTheMask) {
    makeGround();
    Object* cell = makeBox("Cell", {0, 0.05f, 0}, {2, 0.1f, 2}, kCellLayer);
    const TestCamera camera;
    const Ray ray = camera.through({400, 300});
    EXPECT_NEAR(glm::length(ray.origin - camera.eye), 0.3f, 0.05f);

    struct Case {
        LayerMask mask;
        const char* expected;  // nullptr: no hit
    };
    const Case cases[] = {
        {kAllLayers, "Cell"},
        {layerBit(kCellLayer), "Cell"},
        {layerBit(kGroundLayer), "Ground"},
        {layerBit(kUnitLayer), nullptr},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const auto hit = world->raycast(ray, PhysicsWorld::kUnlimited, c.mask);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr);
        if (!hit) continue;
        EXPECT_EQ(hit->object->name(), c.expected);
        EXPECT_EQ(&hit->collider->object(), hit->object);
        EXPECT_EQ(hit->rigidBody, nullptr);
    }
    const auto hit = world->raycast(ray, PhysicsWorld::kUnlimited, layerBit(kCellLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cell->getComponent<Collider>());
    EXPECT_NEAR(hit->point.y, 0.1f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 0.f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(hit->distance, glm::length(hit->point - ray.origin), 1e-3f);
}

TEST_F(PhysicsTest, RayLengthAndScreenPointDecideTheHit) {
    makeGround();
    const TestCamera camera;
    // The centre ray meets the ground about 14 units from the camera.
    EXPECT_FALSE(world->raycast(camera.through({400, 300}), 10.f));
    EXPECT_TRUE(world->raycast(camera.through({400, 300}), 20.f));
    // Higher on screen is farther ahead; outside the viewport is still a ray.
    const auto top = world->raycast(camera.through({400, 599}));
    ASSERT_TRUE(top);
    EXPECT_GT(top->point.z, 20.f);
    EXPECT_FALSE(world->raycast(camera.through({400, 900})));
    const auto left = world->raycast(camera.through({100, 300}));
    ASSERT_TRUE(left);
    EXPECT_LT(left->point.x, -1.f);  // +x is right on screen
}

// Shapes are tested nearest bounds first: a collider whose bounds the ray
// enters early must neither hide a nearer hit inside them nor win over it.
TEST_F(PhysicsTest, RaysFindTheNearestShapeAmongOverlappingBounds) {
    Object* ball = engine.scenes().activeScene().createObject("Ball");
    ball->addComponent<SphereCollider>()->setRadius(5.f);  // bounds -5..5 on every axis
    makeBox("Corner", {4, 4, 2}, {1, 1, 1}, kCellLayer);   // in the ball's bounds, off the ball
    makeBox("Front", {4, 0, -4.5f}, {1, 1, 1}, kCellLayer);
    makeBox("Behind", {-4, 0, 4}, {1, 1, 1}, kCellLayer);
    struct Case {
        glm::vec2 xy;  // the ray runs along +z from z = -20
        const char* expected;
        float distance;
    };
    const Case cases[] = {
        {{4, 4}, "Corner", 21.5f},  // misses the ball whose bounds it crosses first
        {{4, 0}, "Front", 15.f},    // in front of the ball's surface at z = -3
        {{-4, 0}, "Ball", 17.f},    // the box behind the ball is farther
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto hit = world->raycast({{c.xy.x, c.xy.y, -20.f}, {0, 0, 1}});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 0.01f);
    }
}

TEST_F(PhysicsTest, CollidersFollowActivationMovesAndDestruction) {
    Object* box = makeBox("Box", {0, 0, 5}, {1, 1, 1}, 0);
    const Ray forward{{0, 0, 0}, {0, 0, 1}};
    ASSERT_TRUE(world->raycast(forward));
    EXPECT_NEAR(world->raycast(forward)->distance, 4.5f, 1e-3f);

    box->setActive(false);
    EXPECT_FALSE(world->raycast(forward));
    box->setActive(true);
    EXPECT_TRUE(world->raycast(forward));

    box->transform().setPosition({3, 0, 5});
    EXPECT_FALSE(world->raycast(forward));
    EXPECT_TRUE(world->raycast({{3, 0, 0}, {0, 0, 1}}));
    // A moved parent moves the collider of its child.
    Object* parent = engine.scenes().activeScene().createObject("Parent");
    box->setParent(parent);
    parent->transform().setPosition({-3, 0, 0});
    EXPECT_TRUE(world->raycast(forward));

    box->getComponent<BoxCollider>()->setSize({1, 1, 3});
    EXPECT_NEAR(world->raycast(forward)->distance, 3.5f, 1e-3f);
    box->transform().setLocalScale({1, 1, 2});
    EXPECT_NEAR(world->raycast(forward)->distance, 2.f, 1e-3f);

    box->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(world->raycast(forward));
    box->getComponent<BoxCollider>()->setEnabled(true);
    engine.destroy(parent);
    EXPECT_EQ(world->staticColliderCount(), 0u);
    EXPECT_FALSE(world->raycast(forward));
}

TEST_F(PhysicsTest, BoxBoundsAreWorldSpaceAndClampPoints) {
    Object* borders = makeBox("Borders", {10, 0, 20}, {4, 2, 6}, 0);
    borders->transform().setEulerAngles({0, 90, 0});
    borders->transform().setLocalScale({2, 1, 1});
    borders->getComponent<BoxCollider>()->setCenter({1, 0, 0});
    const Bounds b = borders->getComponent<BoxCollider>()->bounds();
    // Turned a quarter around y: local x (scaled to 8) runs along world -z.
    EXPECT_NEAR(b.center.x, 10.f, 1e-4f);
    EXPECT_NEAR(b.center.z, 18.f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 3.f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 4.f, 1e-4f);
    const glm::vec3 clamped = b.clamp({0, 0, 100});
    EXPECT_NEAR(clamped.x, 7.f, 1e-4f);
    EXPECT_NEAR(clamped.z, 22.f, 1e-4f);
    EXPECT_TRUE(b.contains(clamped));
}

TEST_F(PhysicsTest, DroppedBodyComesToRestOnTheGround) {
    makeGround();
    RigidBody* ball = makeBall({0, 5, 0});
    runSeconds(4.f);
    const glm::vec3 p = ball->transform().position();
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
    EXPECT_NEAR(p.x, 0.f, 0.05f);
    EXPECT_LT(glm::length(ball->velocity()), 0.05f);
    // A ray finds the body and names the collider it hit.
    const auto hit = world->raycast({{0, 10, 0}, {0, -1, 0}}, PhysicsWorld::kUnlimited, layerBit(kUnitLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidBody, ball);
    EXPECT_EQ(hit->collider, ball->object().getComponent<SphereCollider>());
}

// Where a body rests depends on where its colliders sit: one at the
// object's origin, one off it, and a second one added while it falls.
TEST_F(PhysicsTest, ABodyRestsOnItsCollidersWhereverTheySit) {
    struct Case {
        const char* name;
        glm::vec3 boxCenter;
        bool footAddedInFlight;  // a sphere of radius 0.5 centred 1 below the origin
        float restingY;
    };
    const Case cases[] = {
        {"one box at the origin", {0, 0, 0}, false, 0.5f},
        {"one box above the origin", {0, 0.5f, 0}, false, 0.f},
        {"a box and a foot added in flight", {0, 0, 0}, true, 1.5f},
    };
    makeGround();
    float x = 0.f;
    for (const Case& c : cases) {
        Object* o = engine.scenes().activeScene().createObject(c.name);
        o->transform().setPosition({x += 3.f, 4.f, 0.f});
        o->addComponent<BoxCollider>()->setCenter(c.boxCenter);
        RigidBody* body = o->addComponent<RigidBody>();
        runSeconds(0.3f);
        if (c.footAddedInFlight) o->addComponent<SphereCollider>()->setCenter({0, -1, 0});
        runSeconds(4.f);
        EXPECT_NEAR(o->transform().position().y, c.restingY, 0.05f) << c.name;
        EXPECT_LT(glm::length(body->velocity()), 0.05f) << c.name;
        engine.destroy(o);
    }
}

TEST_F(PhysicsTest, ForcesChangeVelocityByMode) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, mass 2, push 4 along +x
    };
    const Case cases[] = {
        {ForceMode::Impulse, 2.f},
        {ForceMode::VelocityChange, 4.f},
        {ForceMode::Force, 4.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 4.f * 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RigidBody* ball = makeBall({0, 10, 0}, 2.f);
        ball->setUseGravity(false);
        ball->addForce({4, 0, 0}, c.mode);
        engine.runFrame(0.02f);
        EXPECT_NEAR(ball->velocity().x, c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(ball->velocity().y, 0.f, 1e-4f);
        engine.destroy(&ball->object());
    }
    RigidBody* ball = makeBall({0, 10, 0}, 2.f);
    ball->setUseGravity(false);
    ball->addForce({0, 0, 2}, ForceMode::Impulse);
    runSeconds(1.f);
    EXPECT_NEAR(ball->transform().position().z, 1.f, 0.05f);
    ball->addTorque({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(ball->angularVelocity().y, 3.f, 1e-4f);
    engine.runFrame(0.1f);
    EXPECT_GT(std::abs(ball->transform().eulerAngles().y), 1.f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirObjectsUntilReleased) {
    makeGround();
    RigidBody* ball = makeBall({0, 3, 0});
    ball->setKinematic(true);
    runSeconds(0.5f);
    EXPECT_NEAR(ball->transform().position().y, 3.f, 1e-5f);
    ball->transform().setPosition({5, 3, 0});
    EXPECT_TRUE(world->raycast({{5, 10, 0}, {0, -1, 0}}, PhysicsWorld::kUnlimited, layerBit(kUnitLayer)));

    ball->setKinematic(false);
    ball->setVelocity({0, 0, 0});
    runSeconds(2.f);
    EXPECT_NEAR(ball->transform().position().x, 5.f, 0.05f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    // Moving a dynamic body's object by hand teleports the body.
    ball->transform().setPosition({-5, 4, 0});
    engine.runFrame(0.02f);
    EXPECT_NEAR(ball->transform().position().x, -5.f, 0.05f);
    EXPECT_GT(ball->transform().position().y, 3.5f);
}

TEST_F(PhysicsTest, RagdollPartsWriteTheirPosesThroughTheHierarchy) {
    makeGround();
    Object* root = engine.scenes().activeScene().createObject("Soldier");
    root->transform().setPosition({0, 2, 0});
    Object* chest = root->createChild("Chest");
    chest->addComponent<BoxCollider>()->setSize({0.6f, 0.6f, 0.4f});
    Object* head = chest->createChild("Head");
    head->transform().setLocalPosition({0, 0.8f, 0});
    head->addComponent<SphereCollider>()->setRadius(0.25f);
    // The child body joins first; the write-back still goes parent first.
    auto* headBody = head->addComponent<RigidBody>();
    auto* chestBody = chest->addComponent<RigidBody>();
    headBody->setInterpolation(Interpolation::Interpolate);
    chestBody->addForce({3, 0, 0}, ForceMode::VelocityChange);
    runSeconds(3.f);
    EXPECT_NEAR(chest->transform().position().y, 0.3f, 0.1f);
    EXPECT_GT(chest->transform().position().x, 0.5f);
    EXPECT_NEAR(head->transform().position().y, 0.25f, 0.1f);
    EXPECT_GT(glm::length(head->transform().position() - chest->transform().position()), 0.4f);
}

// Two ragdolls, turned and scaled differently, whose parts join the world
// in turns: each part is written through its own parent's frame, while it
// falls and once it lies on the ground.
TEST_F(PhysicsTest, PartsUnderDifferentParentsAreWrittenThroughTheirOwnFrames) {
    makeGround();
    Scene& scene = engine.scenes().activeScene();
    struct Ragdoll {
        glm::vec3 at;
        float turnDegrees;
        float scale;
        Object* root = nullptr;
    };
    Ragdoll ragdolls[] = {{{-3, 2, 0}, 90.f, 1.f}, {{4, 3, 1}, -45.f, 2.f}};
    for (Ragdoll& r : ragdolls) {
        r.root = scene.createObject("Soldier");
        r.root->transform().setPosition(r.at);
        r.root->transform().setEulerAngles({0, r.turnDegrees, 0});
        r.root->transform().setLocalScale(glm::vec3(r.scale));
    }
    std::vector<Object*> parts;
    std::vector<glm::vec3> starts;
    for (int i = 0; i < 4; ++i) {
        Object* part = ragdolls[i % 2].root->createChild("Part");
        part->transform().setLocalPosition({i < 2 ? -0.4f : 0.4f, 0, 0});
        part->addComponent<SphereCollider>()->setRadius(0.15f);
        part->addComponent<RigidBody>()->setInterpolation(i == 3 ? Interpolation::None : Interpolation::Interpolate);
        parts.push_back(part);
        starts.push_back(part->transform().position());
    }
    runSeconds(0.3f);  // falling straight down, 0.4 to 0.5 m
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 p = parts[i]->transform().position();
        EXPECT_NEAR(p.x, starts[i].x, 1e-3f);
        EXPECT_NEAR(p.z, starts[i].z, 1e-3f);
        EXPECT_NEAR(starts[i].y - p.y, 0.45f, 0.1f);
    }
    runSeconds(3.f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(parts[i]->transform().position().y, 0.15f * ragdolls[i % 2].scale, 0.05f);
    }
}

TEST_F(PhysicsTest, LayerMatrixLetsBodiesPassThrough) {
    makeGround();
    world->setLayersCollide(kUnitLayer, kGroundLayer, false);
    EXPECT_FALSE(world->layersCollide(kGroundLayer, kUnitLayer));
    RigidBody* ball = makeBall({0, 2, 0});
    runSeconds(1.f);
    EXPECT_LT(ball->transform().position().y, -1.f);
    world->setLayersCollide(kUnitLayer, kGroundLayer, true);
    ball->transform().setPosition({0, 2, 0});
    ball->setVelocity({0, 0, 0});
    runSeconds(2.f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

// Balls on the lowest and highest layers dropped onto static boxes: each
// pair of layers collides as the matrix says, for bodies and statics alike.
TEST_F(PhysicsTest, LayerMatrixHoldsForEveryLayer) {
    makeGround();
    makeBox("Ledge", {3, 0.5f, 0}, {2, 1, 2}, 30);
    makeBox("Ledge", {6, 0.5f, 0}, {2, 1, 2}, 30);
    world->setLayersCollide(31, kGroundLayer, false);
    world->setLayersCollide(31, 30, false);
    struct Case {
        int layer;
        float x;
        float restingY;  // NAN: falls through everything
    };
    const Case cases[] = {{0, -3, 0.5f}, {31, 0, NAN}, {31, 3, NAN}, {29, 6, 1.5f}};
    std::vector<Object*> balls;
    for (const Case& c : cases) {
        Object* o = engine.scenes().activeScene().createObject("Ball");
        o->setLayer(c.layer);
        o->transform().setPosition({c.x, 3, 0});
        o->addComponent<SphereCollider>();
        o->addComponent<RigidBody>();
        balls.push_back(o);
    }
    runSeconds(2.f);
    for (std::size_t i = 0; i < balls.size(); ++i) {
        SCOPED_TRACE(i);
        const float y = balls[i]->transform().position().y;
        if (std::isnan(cases[i].restingY)) EXPECT_LT(y, -1.f);
        else EXPECT_NEAR(y, cases[i].restingY, 0.05f);
    }
}

TEST_F(PhysicsTest, TriggersAreHitByRaysButNotByBodies) {
    makeGround();
    Object* zone = makeBox("Zone", {0, 1.5f, 0}, {4, 1, 4}, kCellLayer);
    zone->getComponent<BoxCollider>()->setTrigger(true);
    RigidBody* ball = makeBall({0, 4, 0});
    runSeconds(2.f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    EXPECT_TRUE(world->raycast({{1.5f, 10, 0}, {0, -1, 0}}, PhysicsWorld::kUnlimited, layerBit(kCellLayer)));
}

// Bodies and colliders removed, destroyed and re-added while the simulation
// runs; run under the address sanitizer this proves nothing dangles.
TEST_F(PhysicsTest, RemovingAndRecreatingBodiesMidSimulationIsSafe) {
    makeGround();
    std::vector<RigidBody*> balls;
    for (int i = 0; i < 30; ++i) balls.push_back(makeBall({(i % 5) * 0.3f, 1.f + i * 1.1f, (i / 5) * 0.2f}));
    runSeconds(0.5f);
    const auto surviving = [](const std::vector<Handle<Object>>& hs) {
        int n = 0;
        for (const auto& h : hs) n += h.alive();
        return n;
    };
    std::vector<Handle<Object>> objects;
    for (RigidBody* b : balls) objects.push_back(&b->object());
    for (int i = 0; i < 30; i += 3) engine.destroy(&balls[i]->object());  // whole objects
    for (int i = 1; i < 30; i += 3) engine.destroy(balls[i]);             // bodies: colliders stay
    for (int i = 2; i < 30; i += 6) balls[i]->object().setActive(false);  // inactive
    runSeconds(0.5f);
    EXPECT_EQ(surviving(objects), 20);
    EXPECT_EQ(world->bodyCount(), 10u - 5u);
    // Recreate mode: a body added again at run time picks up its colliders.
    for (int i = 1; i < 30; i += 3) objects[i]->addComponent<RigidBody>()->setMass(0.5f);
    for (int i = 2; i < 30; i += 6) balls[i]->object().setActive(true);
    EXPECT_EQ(world->bodyCount(), 20u);
    runSeconds(3.f);
    for (int i = 1; i < 30; i += 3) EXPECT_LT(objects[i]->transform().position().y, 12.f);
}

}  // namespace
}  // namespace engine
