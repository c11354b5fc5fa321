// Engine core costs: resuming routines, updating tweens, creating and
// destroying objects, finding a component by class.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace engine {
namespace {

struct Needle : Component {
    ENGINE_REFLECTED(Needle)
public:
    static void describe(Fields<Needle>&) {}
};
ENGINE_REGISTER(Needle)

struct Hay : Component {
    ENGINE_REFLECTED(Hay)
public:
    static void describe(Fields<Hay>&) {}
};
ENGINE_REGISTER(Hay)

constexpr int kCount = 10000;

Routine everyFrame() {
    for (;;) co_await wait::nextFrame();
}

// One tick resumes every one of 10,000 routines waiting a frame.
void BM_RoutineResume(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kCount; ++i) engine.routines().start(nullptr, everyFrame());
    for (auto _ : state) engine.runFrame(0.016f);
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// Starting a routine (first step included) and ending it.
void BM_RoutineStart(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) engine.routines().start(nullptr, everyFrame());
        engine.routines().stopAll();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RoutineStart)->Unit(benchmark::kMicrosecond);

// One tick of 10,000 endless position tweens, one per object.
void BM_TweenUpdate(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kCount; ++i) {
        Object* o = engine.scenes().activeScene().createObject("t");
        tween::localMove(o->transform(), {1, 2, 3}, 1.f).loops(-1, LoopType::Yoyo).ease(Ease::BackOut);
    }
    engine.runFrame(0.016f);
    for (auto _ : state) engine.tweens().tick();
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

// Inside a frame, creates 10,000 scene objects with a component each and
// destroys them again (freed at the end of that frame).
struct Spawner : Component {
    ENGINE_REFLECTED(Spawner)
public:
    static void describe(Fields<Spawner>&) {}
    std::vector<Object*> made = std::vector<Object*>(kCount);
    void update() override {
        Scene& scene = Engine::current().scenes().activeScene();
        for (int i = 0; i < kCount; ++i) {
            made[i] = scene.createObject("o");
            made[i]->addComponent<Hay>();
        }
        for (Object* o : made) Engine::current().destroy(o);
    }
};
ENGINE_REGISTER(Spawner)

void BM_ObjectCreateDestroy(benchmark::State& state) {
    Engine engine;
    engine.scenes().activeScene().createObject("spawner")->addComponent<Spawner>();
    for (auto _ : state) engine.runFrame(0.016f);
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ObjectCreateDestroy)->Unit(benchmark::kMicrosecond);

// findObjectOfType over 10,000 objects whose only match is the last one.
void BM_FindObjectOfType(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scenes().activeScene();
    for (int i = 0; i < kCount - 1; ++i) scene.createObject("hay")->addComponent<Hay>();
    scene.createObject("needle")->addComponent<Needle>();
    for (auto _ : state) benchmark::DoNotOptimize(engine.scenes().findObjectOfType<Needle>());
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FindObjectOfType)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
