// Render components without any GL context: what a headless run relies on.
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/render.h"

namespace {

using namespace engine;

// Checks render components by their state alone: mesh geometry, camera projection, materials,
// particles, trails and static batching, with no renderer added to the engine. The mesh and
// material tests work on plain objects, while the others build a scene and advance it through
// frames, whose default step of 0.1 s lets frame counts be read as tenths of a second. Nothing
// moves on between those calls, so a test can look at the state right after play, stop or clear.
class Headless : public ::testing::Test {
protected:
    void frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) engine_.runFrame(dt);
    }
    Scene& scene() { return engine_.scenes().activeScene(); }
    Engine engine_;
};

// Whether every triangle of `mesh` is wound so that it faces where its
// corners' normals point.
::testing::AssertionResult facesOutward(const Mesh& mesh) {
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                        c = mesh.positions[mesh.indices[i + 2]];
        // The sum is not normalised, since only the sign of the dot product below matters.
        const glm::vec3 dir =
            mesh.normals[mesh.indices[i]] + mesh.normals[mesh.indices[i + 1]] + mesh.normals[mesh.indices[i + 2]];
        // Counter-clockwise corners make the cross product point out of the face: (0,0,0),
        // (1,0,0), (0,1,0) give (0,0,1), which agrees with normals along +z. Zero fails too, so a
        // triangle with no area is caught as well.
        if (glm::dot(glm::cross(b - a, c - a), dir) <= 0.f)
            return ::testing::AssertionFailure() << "triangle " << i / 3 << " faces inward";
    }
    return ::testing::AssertionSuccess();
}

std::pair<glm::vec3, glm::vec3> bounds(const Mesh& mesh) {
    // Starting from the first vertex instead of zero keeps the origin out of the box when the mesh
    // does not reach it. The mesh must have at least one vertex.
    glm::vec3 low(mesh.positions.front()), high(low);
    for (const glm::vec3& p : mesh.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low, high};
}

TEST(Mesh, EveryPrimitiveFacesOutwardAndStaysLowPoly) {
    for (const auto& [shape, name] : enumNames(MeshShape{})) {
        const auto mesh = Mesh::primitive(shape);
        // An empty mesh would pass facesOutward, whose loop would never run, so it is ruled out
        // first.
        ASSERT_GT(mesh->triangleCount(), 0u) << name;
        EXPECT_LE(mesh->triangleCount(), 120u) << name;
        EXPECT_TRUE(facesOutward(*mesh)) << name;
    }
}

// The distant version and the shadow stand-in take the primitive's place at
// its size and pose: they must fill the same box (the distant one exactly,
// as its outline is the primitive's), face out, and cost fewer triangles.
TEST(Mesh, DistantAndShadowVersionsFitThePrimitiveWithFewerTriangles) {
    for (const auto& [shape, name] : enumNames(MeshShape{})) {
        const auto full = Mesh::primitive(shape);
        const auto [low, high] = bounds(*full);
        struct Version {
            std::shared_ptr<const Mesh> mesh;
            const char* label;
            bool sameBox;
        };
        for (const auto& [version, label, sameBox] : {Version{Mesh::distantPrimitive(shape), "distant", true},
                                                      Version{Mesh::shadowPrimitive(shape), "shadow", false}}) {
            SCOPED_TRACE(std::string(name) + ", " + label);
            EXPECT_TRUE(facesOutward(*version));
            EXPECT_LE(version->triangleCount(), full->triangleCount());
            const auto [vLow, vHigh] = bounds(*version);
            // Compares the sizes of the boxes, not their places, and allows a tenth of the
            // primitive's diagonal: for a box of side 1 the diagonal is about 1.73, so about 0.17.
            EXPECT_LE(glm::distance(vHigh - vLow, high - low), 0.1f * glm::length(high - low));
            // Equal size alone would let a shifted mesh pass, so the distant version must also
            // match both corners.
            if (sameBox) {
                EXPECT_LE(glm::distance(vLow, low), 1e-5f);
                EXPECT_LE(glm::distance(vHigh, high), 1e-5f);
            }
        }
    }
    // A shadow stand-in's faces share their corners: no two of its vertices
    // lie at the same point, so a box's shadow is cast from its 8 corners.
    for (const auto& [shape, name] : enumNames(MeshShape{})) {
        const auto& positions = Mesh::shadowPrimitive(shape)->positions;
        for (std::size_t i = 0; i < positions.size(); ++i)
            for (std::size_t j = i + 1; j < positions.size(); ++j)
                ASSERT_NE(positions[i], positions[j]) << name << ": vertices " << i << " and " << j;
    }
    EXPECT_EQ(Mesh::shadowPrimitive(MeshShape::Box)->positions.size(), 8u);
    // The loop above accepts equal counts; the round shapes must really become cheaper.
    EXPECT_LT(Mesh::distantPrimitive(MeshShape::Capsule)->triangleCount(),
              Mesh::primitive(MeshShape::Capsule)->triangleCount());
    EXPECT_LT(Mesh::distantPrimitive(MeshShape::Sphere)->triangleCount(),
              Mesh::primitive(MeshShape::Sphere)->triangleCount());
}

TEST_F(Headless, CameraMapsScreenPointsAndWorldPointsBothWays) {
    Object* o = scene().createObject("Camera");
    o->transform().setPosition({0, 10, -10});
    o->transform().setEulerAngles({45, 0, 0});
    auto* camera = o->addComponent<Camera>();
    // From 10 up and 10 back, a pitch of 45 degrees looks straight at the origin, which must land
    // in the middle of the 540 by 960 screen.
    const glm::vec3 centre = camera->worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270.f, 0.01f);
    EXPECT_NEAR(centre.y, 480.f, 0.01f);
    // Right of the camera is right on screen; further up the world is higher.
    EXPECT_GT(camera->worldToScreenPoint({2, 0, 0}).x, 270.f);
    EXPECT_GT(camera->worldToScreenPoint({0, 0, 3}).y, 480.f);
    for (glm::vec2 pixel : {glm::vec2(10, 20), glm::vec2(270, 480), glm::vec2(530, 950)}) {
        const Ray ray = camera->screenPointToRay(pixel);
        // Solves origin.y + t * direction.y = 0 to find where the ray meets the ground: from
        // height 10 with direction.y at -0.5, t is 20. Projecting that point must give the
        // starting pixel back.
        const glm::vec3 hit = ray.at(-ray.origin.y / ray.direction.y);
        const glm::vec3 back = camera->worldToScreenPoint(hit);
        EXPECT_NEAR(back.x, pixel.x, 0.05f);
        EXPECT_NEAR(back.y, pixel.y, 0.05f);
    }
}

TEST_F(Headless, TheEnabledCameraWithTheHighestDepthIsMain) {
    auto* low = scene().createObject("Low")->addComponent<Camera>();
    auto* high = scene().createObject("High")->addComponent<Camera>();
    high->depth = 5;
    EXPECT_EQ(Camera::main(), high);
    high->setEnabled(false);
    EXPECT_EQ(Camera::main(), low);
    high->setEnabled(true);
    // The component is enabled again first, so only the inactive object can take this camera out
    // of the choice.
    high->object().setActive(false);
    EXPECT_EQ(Camera::main(), low);
}

TEST(Material, DesaturatedIsGreyAndMadeOnce) {
    auto red = Material::make({0.9f, 0.2f, 0.2f});
    auto grey = red->desaturated();
    EXPECT_FLOAT_EQ(grey->baseColor.r, grey->baseColor.g);
    EXPECT_FLOAT_EQ(grey->baseColor.g, grey->baseColor.b);
    // Shared pointers compare by address, so this asks for the very same material, not an equal
    // copy.
    EXPECT_EQ(red->desaturated(), grey);
}

TEST_F(Headless, OneShotEffectRemovesItsObjectWhenDone) {
    Object* o = scene().createObject("Blast");
    auto* blast = o->addComponent<ParticleSystem>();
    // Playing is started by hand below, once the burst, duration and lifetime are set.
    blast->playOnAwake = false;
    blast->burst = 30;
    blast->rate = 0;
    blast->duration = 0.2f;
    blast->lifetime = {0.5f, 0.5f};
    blast->play();
    // The burst is there as soon as play returns, before any frame has run.
    EXPECT_EQ(blast->particles().size(), 30u);
    Handle<Object> handle(o);
    // 0.3 s is past the 0.2 s duration but short of the 0.5 s lifetime, so the object must stay;
    // the five frames after it reach 0.8 s, when both are over.
    frames(3);
    EXPECT_TRUE(handle.alive()) << "particles still in the air";
    frames(5);
    EXPECT_FALSE(handle.alive());
}

TEST_F(Headless, OneShotEffectWaitsForItsLongestLivedPart) {
    Object* o = scene().createObject("Blast");
    auto makeBurst = [](Object& on, float life) {
        auto* s = on.addComponent<ParticleSystem>();
        s->playOnAwake = false;
        s->burst = 10;
        s->rate = 0;
        s->duration = 0.1f;
        s->lifetime = {life, life};
        return s;
    };
    ParticleSystem* fire = makeBurst(*o, 0.3f);
    ParticleSystem* smoke = makeBurst(*o->createChild("Smoke"), 1.2f);
    // The child's system does not end its own object, so the removal checked below has to come
    // from the root's system, which must wait for the child.
    smoke->destroyOnFinish = false;
    fire->play();
    smoke->play();
    Handle<Object> handle(o);
    // At 0.6 s the fire's 0.3 s particles are gone while the smoke's last for 1.2 s. Eight more
    // frames reach 1.4 s, past both.
    frames(6);
    EXPECT_TRUE(handle.alive()) << "the smoke below is still in the air";
    frames(8);
    EXPECT_FALSE(handle.alive());
}

TEST_F(Headless, PrewarmRunsTheEffectAheadOnPlay) {
    auto* smoke = scene().createObject("Smoke")->addComponent<ParticleSystem>();
    smoke->playOnAwake = false;
    smoke->looping = true;
    smoke->rate = 10;
    smoke->lifetime = {5, 5};
    smoke->prewarm = 2;
    smoke->play();
    // 2 s ahead at 10 per second makes 20 particles, and none has died because each lives 5 s. The
    // tolerance of one covers rounding at the edge of an emission.
    EXPECT_NEAR(double(smoke->particles().size()), 20.0, 1.0);
}

TEST_F(Headless, LoopingEffectRunsUntilStoppedAndHonoursItsCap) {
    auto* smoke = scene().createObject("Smoke")->addComponent<ParticleSystem>();
    smoke->looping = true;
    smoke->rate = 100;
    smoke->maxParticles = 40;
    smoke->lifetime = {5, 5};
    // 2 s at 100 per second would make 200 particles, none old enough to die, so only the cap can
    // hold the count at 40.
    frames(20);
    EXPECT_EQ(smoke->particles().size(), 40u);
    // The particles still have seconds to live, so passing true has to drop them at once for the
    // system to count as finished with no further frame.
    smoke->stop(true);
    EXPECT_FALSE(smoke->isAlive());
}

TEST_F(Headless, TrailLaysPointsFadesAndClears) {
    Object* rocket = scene().createObject("Rocket");
    auto* trail = rocket->addComponent<TrailRenderer>();
    trail->time = 0.5f;
    // Four moves within 0.4 s stay inside the 0.5 s trail time, so no point has expired when they
    // are counted.
    for (int i = 0; i < 4; ++i) {
        rocket->transform().translate({0, 0, 1});
        frames(1);
    }
    EXPECT_EQ(trail->points().size(), 4u);
    // Standing still (detached from its projectile): the ribbon fades away.
    frames(6);
    // Standing still for 0.6 s outlasts the 0.5 s trail time, so every point laid on the way has
    // expired.
    EXPECT_LE(trail->points().size(), 1u);
    // Moving once more gives the trail something fresh, so the empty result comes from clear and
    // not from fading.
    rocket->transform().translate({0, 0, 1});
    frames(1);
    trail->clear();
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(Headless, StaticBatchingMergesPerMaterial) {
    Object* root = scene().createObject("Scenery");
    auto stone = Material::make({0.5f, 0.5f, 0.5f});
    auto wood = Material::make({0.5f, 0.3f, 0.1f});
    for (int i = 0; i < 3; ++i) {
        Object* rock = root->createChild("Rock");
        rock->transform().setLocalPosition({float(i) * 2.f, 0, 0});
        // Two rocks share stone and one has wood, so three renderers must become two.
        rock->addComponent<MeshRenderer>()->material = i < 2 ? stone : wood;
    }
    EXPECT_EQ(combineStaticMeshes(*root), 2);
    int enabled = 0;
    std::size_t triangles = 0;
    // The search also returns disabled renderers, so only enabled ones are counted; a source left
    // on beside its merged mesh would raise both totals.
    for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>())
        if (r->enabled()) {
            ++enabled;
            triangles += r->mesh()->triangleCount();
        }
    EXPECT_EQ(enabled, 2);
    // Merging must neither lose nor double geometry: the two results together hold the triangles
    // of three boxes.
    EXPECT_EQ(triangles, 3 * Mesh::primitive(MeshShape::Box)->triangleCount());
}

}  // namespace
