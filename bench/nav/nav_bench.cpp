// Navigation figures: building a level-sized mesh, and the crowd update for
// two armies marching into each other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/nav.h"

namespace engine {
namespace {

// A 60 x 120 field with 30 obstacles (towers, the fortress, scenery).
void makeLevel(Scene& scene) {
    Object* ground = scene.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<NavSurface>()->size = {60, 1, 120};
    for (int i = 0; i < 30; ++i) {
        Object* o = scene.createObject("Obstacle");
        o->transform().setPosition({-24.f + (i % 6) * 9.6f, 1.5f, -50.f + (i / 6) * 24.f + (i % 2) * 5.f});
        o->transform().setEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
        o->addComponent<NavObstacle>()->size = {2.f + i % 3, 3, 2.f + i % 4};
    }
}

void BM_NavMeshBuild60x120With30Obstacles(benchmark::State& state) {
    Engine engine;
    Navigation* nav = engine.addModule(std::make_unique<Navigation>());
    makeLevel(engine.scenes().activeScene());
    int polygons = 0;
    for (auto _ : state) polygons = nav->buildNavMesh().polygons;
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild60x120With30Obstacles)->Unit(benchmark::kMillisecond);

// Where the two armies stand at the start and on what ground.
struct Armies {
    void (*makeGround)(Scene&);
    int columns;
    float spacing;     // between neighbours in a row
    float rowSpacing;  // between rows
    float halfGap;     // from the middle of the field to each front
};

// An open 80 x 360 field, as wide as the battle's and long enough for two
// armies of 2,000 in 30 columns.
void makeOpenField(Scene& scene) {
    Object* ground = scene.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<NavSurface>()->size = {80, 1, 360};
}

// Half the agents are the player's army marching up the field with one
// destination each; the other half are enemies that renew their destination
// (a player soldier's position) every other frame. The armies run into each
// other; the figure is the mean over the first 600 frames (10 s), with the
// worst frame as a counter.
void runCrowd(benchmark::State& state, const Armies& armies, int count, bool adaptive) {
    Engine engine;
    NavigationDef def;
    def.adaptiveAvoidance = adaptive;
    Navigation* nav = engine.addModule(std::make_unique<Navigation>(def));
    Scene& scene = engine.scenes().activeScene();
    armies.makeGround(scene);
    nav->buildNavMesh();
    std::vector<NavAgent*> players, enemies;
    const int perSide = count / 2;
    const float left = -0.5f * static_cast<float>(armies.columns - 1) * armies.spacing;
    for (int i = 0; i < count; ++i) {
        const bool player = i < perSide;
        const int k = player ? i : i - perSide;
        const float x = left + static_cast<float>(k % armies.columns) * armies.spacing;
        const float row = static_cast<float>(k / armies.columns) * armies.rowSpacing;
        Object* o = scene.createObject(player ? "Player" : "Enemy");
        o->transform().setPosition({x, 0, player ? -armies.halfGap - row : armies.halfGap + row});
        auto* agent = o->addComponent<NavAgent>();
        agent->setSpeed(player ? 3.5f : 3.f);
        agent->setStoppingDistance(0.5f);
        (player ? players : enemies).push_back(agent);
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
        const glm::vec3 p = players[i]->transform().position();
        players[i]->setDestination({p.x, 0, 50.f});
    }
    std::int64_t frame = 0;
    auto renewEnemyDestinations = [&] {
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const glm::vec3 target = players[i % players.size()]->transform().position();
            enemies[i]->setDestination(target);
        }
    };
    double worst = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        if (frame++ % 2 == 0) renewEnemyDestinations();
        nav->updateCrowd(1.f / 60.f);
        worst = std::max(worst,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["worst_ms"] = worst;
}

// The level with obstacles, armies 20 units apart in 25 columns.
void BM_CrowdUpdate(benchmark::State& state) {
    runCrowd(state, {makeLevel, 25, 1.5f, 1.2f, 10.f}, static_cast<int>(state.range(0)), state.range(1) != 0);
}
// Second argument: 1 adaptive avoidance (the default), 0 full quality for all.
BENCHMARK(BM_CrowdUpdate)
    ->ArgNames({"agents", "adaptive"})
    ->Args({200, 1})
    ->Args({2000, 1})
    ->Args({2000, 0})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// The battle's crowd alone: armies in 30 columns 1.6 apart, fronts 24 units
// apart, on open ground, 1,000 and 2,000 a side, so the crowd's growth from
// one size to the other can be told from the animators' and the battle's.
void BM_CrowdUpdateOpenField(benchmark::State& state) {
    runCrowd(state, {makeOpenField, 30, 1.6f, 1.6f, 12.f}, static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_CrowdUpdateOpenField)
    ->ArgNames({"agents"})
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
