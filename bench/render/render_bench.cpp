// Frames of the demo with many animated multi-part soldiers, rendered
// offscreen at the portrait size. Counters: draw calls and triangles per
// frame, and triangles per soldier.
#include <cmath>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "engine/platform/window/window.h"
#include "engine/render/render.h"

namespace {

using namespace engine;

void BM_DemoFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = Window::open({}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        Engine engine;
        Window* w = window.get();
        Renderer* renderer = engine.addModule(std::make_unique<Renderer>([w] { return w->drawableSize(); }));
        const int units = static_cast<int>(state.range(0));
        Object* root = buildDemoScene(engine.scenes().activeScene(), {.extraUnits = units});
        // The benchmark's soldiers are the last `units` children; each one
        // walks: body bobs, legs swing, the whole marches forward.
        std::vector<Object*> soldiers;
        for (std::size_t i = root->childCount() - std::size_t(units); i < root->childCount(); ++i)
            soldiers.push_back(root->child(i));
        std::int64_t triangles = 0;
        int drawCalls = 0;
        float t = 0.f;
        for (auto _ : state) {
            t += 1.f / 60.f;
            for (std::size_t i = 0; i < soldiers.size(); ++i) {
                Object& s = *soldiers[i];
                const float phase = t * 8.f + float(i);
                glm::vec3 p = s.transform().localPosition();
                p.z += 0.02f;
                s.transform().setLocalPosition(p);
                s.child(0)->transform().setLocalPosition({0.f, 0.75f + 0.04f * std::abs(std::sin(phase)), 0.f});
                s.child(3)->transform().setLocalEulerAngles({25.f * std::sin(phase), 0.f, 0.f});
                s.child(4)->transform().setLocalEulerAngles({-25.f * std::sin(phase), 0.f, 0.f});
            }
            engine.runFrame(1.f / 60.f);
            // Wait for the frame as a swap would, so the time is the frame's.
            benchmark::DoNotOptimize(renderer->readFrame().width);
            triangles = renderer->lastFrameStats().triangles;
            drawCalls = renderer->lastFrameStats().drawCalls;
        }
        std::int64_t soldierTriangles = 0;
        for (MeshRenderer* r : soldiers.front()->getComponentsInChildren<MeshRenderer>())
            soldierTriangles += std::int64_t(r->mesh()->triangleCount());
        state.counters["drawCalls"] = drawCalls;
        state.counters["triangles"] = double(triangles);
        state.counters["trianglesPerSoldier"] = double(soldierTriangles);
    }
}
BENCHMARK(BM_DemoFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
