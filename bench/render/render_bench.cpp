// Frames of the content demo with many animated multi-part soldiers (the
// demo's soldier template in marching blocks), rendered offscreen at the
// portrait size. Counters: draw calls and triangles per frame, and triangles
// per soldier.
#include <cmath>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "engine/assets/assets.h"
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
        ContentLibrary& content = installContent(engine, CONTENT_DIR);
        auto demo = readJsonFile(content.root(), "demo/demo.json");
        auto soldier = content.loadTemplate("demo/soldier.json");
        if (!demo || !soldier) {
            state.SkipWithError("the demo content is missing");
            return;
        }
        content.buildScene(engine.scenes().activeScene(), *demo);
        // Blocks of 20 abreast up the field; each soldier walks: body bobs,
        // legs swing, the whole marches forward.
        struct Walker {
            Object* root;
            Transform *body, *legL, *legR;
        };
        std::vector<Walker> soldiers;
        const int units = static_cast<int>(state.range(0));
        for (int i = 0; i < units; ++i) {
            Object* s = engine.instantiate(soldier->root());
            s->transform().setPosition({-9.5f + float(i % 20), 0.f, 2.f + 0.9f * float(i / 20)});
            soldiers.push_back({s, &s->findChild("Body")->transform(), &s->findChild("LegL")->transform(),
                                &s->findChild("LegR")->transform()});
        }
        std::int64_t triangles = 0;
        int drawCalls = 0;
        float t = 0.f;
        for (auto _ : state) {
            t += 1.f / 60.f;
            for (std::size_t i = 0; i < soldiers.size(); ++i) {
                const Walker& s = soldiers[i];
                const float phase = t * 8.f + float(i);
                glm::vec3 p = s.root->transform().localPosition();
                p.z += 0.02f;
                s.root->transform().setLocalPosition(p);
                s.body->setLocalPosition({0.f, 0.75f + 0.04f * std::abs(std::sin(phase)), 0.f});
                s.legL->setLocalEulerAngles({25.f * std::sin(phase), 0.f, 0.f});
                s.legR->setLocalEulerAngles({-25.f * std::sin(phase), 0.f, 0.f});
            }
            engine.runFrame(1.f / 60.f);
            // Wait for the frame as a swap would, so the time is the frame's.
            benchmark::DoNotOptimize(renderer->readFrame().width);
            triangles = renderer->lastFrameStats().triangles;
            drawCalls = renderer->lastFrameStats().drawCalls;
        }
        std::int64_t soldierTriangles = 0;
        for (MeshRenderer* r : soldiers.front().root->getComponentsInChildren<MeshRenderer>())
            soldierTriangles += std::int64_t(r->mesh()->triangleCount());
        state.counters["drawCalls"] = drawCalls;
        state.counters["triangles"] = double(triangles);
        state.counters["trianglesPerSoldier"] = double(soldierTriangles);
    }
}
BENCHMARK(BM_DemoFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
