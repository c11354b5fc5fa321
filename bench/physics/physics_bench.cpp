// Physics figures: rays against a board-sized scene, ragdoll bodies settling.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

Object* makeStaticBox(Scene& scene, glm::vec3 at, glm::vec3 size, int layer) {
    Object* o = scene.createObject("Box");
    o->transform().setPosition(at);
    o->setLayer(layer);
    o->addComponent<BoxCollider>()->setSize(size);
    return o;
}

// 1,000 rays from a camera through spread screen points against 2,000
// colliders (a ground, cells, soldiers' capsules and spheres on four layers).
void BM_Raycast1000Against2000Colliders(benchmark::State& state) {
    Engine engine;
    PhysicsWorld* world = engine.addModule(std::make_unique<PhysicsWorld>());
    Scene& scene = engine.scenes().activeScene();
    makeStaticBox(scene, {0, -0.5f, 0}, {60, 1, 120}, 8);
    for (int i = 0; i < 1999; ++i) {
        const glm::vec3 at{-28.f + (i % 40) * 1.4f, 0.5f, -55.f + (i / 40) * 2.2f};
        Object* o = scene.createObject("Collider");
        o->transform().setPosition(at);
        o->setLayer(9 + i % 3);
        if (i % 3 == 0) o->addComponent<BoxCollider>()->setSize({1, 0.2f, 1});
        else if (i % 3 == 1) o->addComponent<CapsuleCollider>()->setRadius(0.3f);
        else o->addComponent<SphereCollider>()->setRadius(0.4f);
    }
    const glm::mat4 vp = glm::perspectiveLH_NO(glm::radians(60.f), 1080.f / 1920.f, 0.3f, 500.f) *
                         glm::lookAtLH(glm::vec3(0, 40, -70), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    const glm::vec4 viewport{0, 0, 1080, 1920};
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i)
        rays.push_back(PhysicsWorld::screenPointToRay(vp, viewport, {(i * 37) % 1080, (i * 101) % 1920}));
    const LayerMask mask = layerBit(8) | layerBit(9) | layerBit(10);
    // A running game steps the world all the time, which keeps the
    // broadphase trees balanced.
    for (int i = 0; i < 50; ++i) world->physicsStep(0.02f);
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) hits += world->raycast(r, PhysicsWorld::kUnlimited, mask).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast1000Against2000Colliders)->Unit(benchmark::kMillisecond);

// 300 ragdoll bodies (capsule torsos and sphere heads, thrown) fall onto the
// ground and settle; the figure is the mean time of one 0.02 s step over
// the three seconds.
void BM_RagdollBodiesSettling(benchmark::State& state) {
    constexpr int kSteps = 150;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            PhysicsWorld* world = engine.addModule(std::make_unique<PhysicsWorld>());
            Scene& scene = engine.scenes().activeScene();
            makeStaticBox(scene, {0, -0.5f, 0}, {60, 1, 120}, 8);
            for (int i = 0; i < 300; ++i) {
                Object* o = scene.createObject("Part");
                o->transform().setPosition(
                    {-15.f + (i % 20) * 1.5f, 1.f + (i / 100) * 1.2f, -10.f + (i / 20 % 5) * 4.f});
                if (i % 2 == 0) o->addComponent<CapsuleCollider>()->setRadius(0.25f);
                else o->addComponent<SphereCollider>()->setRadius(0.2f);
                auto* body = o->addComponent<RigidBody>();
                body->setMass(i % 2 == 0 ? 10.f : 4.f);
                body->setInterpolation(Interpolation::Interpolate);
                body->addForce({static_cast<float>(i % 7) - 3.f, 4.f, 3.f}, ForceMode::VelocityChange);
            }
            state.ResumeTiming();
            for (int s = 0; s < kSteps; ++s) world->physicsStep(0.02f);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    // Seconds per step.
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RagdollBodiesSettling)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
