// Frames rendered offscreen at the portrait size (540 x 960), each waited for
// as a swap would wait for it:
//
//   BM_DemoFrame/N    the content demo with N animated multi-part soldiers
//                     (the demo's soldier template in marching blocks).
//   BM_BoardFrame     the game's first board as a player sees it: the real
//                     start-up scene and flow on a new game, the curtain
//                     open, the interface drawn over the level.
//   BM_BattleFrame/N  the first level's scene from the battle camera with N
//                     of the game's soldiers (half the player's, half enemy
//                     riflemen) marching into each other in front of it.
//
// Counters: draw calls and triangles per frame (and triangles per soldier).
// On two cores: taskset -c 0,1 bench_render. bench/render/README.md has
// the commands and the screenshots they can write.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/anim/animator_system.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input/input.h"
#include "engine/platform/prefs/prefs_store.h"
#include "engine/platform/window/window.h"
#include "engine/render/render.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_renderer.h"
#include "game/camera/camera_movement.h"
#include "game/flow/scene_reloader.h"

namespace {

using namespace engine;

constexpr float kStep = 1.f / 60.f;

std::unique_ptr<Window> openWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = Window::open({}, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

// Where a benchmark's frame is written when BENCH_RENDER_SHOTS names a
// folder, to compare the look before and after a change.
void captureIfAsked(const Renderer& renderer, const std::string& name) {
    if (const char* folder = std::getenv("BENCH_RENDER_SHOTS"))
        renderer.captureFrame((std::filesystem::path(folder) / (name + ".png")).string());
}

// The game's engine as the program builds it, on a fresh data folder: the
// modules in tick order, then the renderers.
struct GameEngine {
    // Opened before the engine and closed after it, as components may save
    // as they go.
    struct DataFolder {
        std::filesystem::path path;
        DataFolder() {
            char pattern[] = "/tmp/bench_render_XXXXXX";
            path = mkdtemp(pattern);
            openPrefs(path);
        }
        ~DataFolder() {
            closePrefs();
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } data;
    Engine engine;
    ContentLibrary& content = installContent(engine, CONTENT_DIR);
    Renderer* renderer = nullptr;

    explicit GameEngine(Window& window) {
        Input& input = *engine.addModule(std::make_unique<Input>());
        input.setScreenSize(window.drawableSize(), window.size());
        engine.addModule(std::make_unique<UiInput>());
        engine.addModule(std::make_unique<PhysicsWorld>());
        engine.addModule(std::make_unique<Navigation>());
        engine.addModule(std::make_unique<AnimatorSystem>());
        engine.addModule(std::make_unique<AudioSystem>(AudioSystemDef{.headless = true}));
        Window* w = &window;
        renderer = engine.addModule(std::make_unique<Renderer>([w] { return w->drawableSize(); }));
        engine.addModule(std::make_unique<UiRenderer>());
        engine.scenes().setDeterministicLoads(true);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame(kStep);
    }
    // One frame, finished on the GL as a swap would finish it; its time and
    // the processor time of every thread of the process (the software GL's
    // raster threads too) are kept.
    void timedFrame() {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuMs();
        engine.runFrame(kStep);
        glFinish();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpuMs.push_back(processCpuMs() - cpuStart);
    }
    static double processCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    }
    std::vector<double> frameMs, cpuMs;
};

void report(benchmark::State& state, const Renderer& renderer) {
    state.counters["drawCalls"] = renderer.lastFrameStats().drawCalls;
    state.counters["triangles"] = double(renderer.lastFrameStats().triangles);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The median and the 95th percentile of the frames, which a mean hides, and
// the median processor time a frame costs over all threads: on a loaded
// machine the wall time follows the load, the processor time much less.
void reportFrames(benchmark::State& state, const GameEngine& game) {
    if (game.frameMs.empty()) return;
    std::vector<double> ms = game.frameMs;
    std::sort(ms.begin(), ms.end());
    state.counters["medianMs"] = ms[ms.size() / 2];
    state.counters["p95Ms"] = ms[ms.size() * 95 / 100];
    state.counters["cpuMsPerFrame"] = median(game.cpuMs);
}

void BM_DemoFrame(benchmark::State& state) {
    auto window = openWindow(state);
    if (!window) return;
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
        }
        std::int64_t soldierTriangles = 0;
        for (MeshRenderer* r : soldiers.front().root->getComponentsInChildren<MeshRenderer>())
            soldierTriangles += std::int64_t(r->mesh()->triangleCount());
        report(state, *renderer);
        state.counters["trianglesPerSoldier"] = double(soldierTriangles);
    }
}
BENCHMARK(BM_DemoFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoardFrame(benchmark::State& state) {
    auto window = openWindow(state);
    if (!window) return;
    GameEngine game(*window);
    game.engine.scenes().loadScene(0);
    // The level loads behind the curtain, which then opens (half a second).
    game.frames(120);
    if (!game.engine.scenes().findObjectOfType<Button>()) {
        state.SkipWithError("the game did not reach the board");
        return;
    }
    for (auto _ : state) game.timedFrame();
    report(state, *game.renderer);
    reportFrames(state, game);
    captureIfAsked(*game.renderer, "board");
}
// The game is built once a process (its systems registry lives for the whole
// run), so the case runs a fixed number of frames, once.
BENCHMARK(BM_BoardFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BattleFrame(benchmark::State& state) {
    auto window = openWindow(state);
    if (!window) return;
    GameEngine game(*window);
    ContentLibrary& content = game.content;
    auto level = readJsonFile(content.root(), "scenes/level_01.json");
    auto player = content.loadTemplate("units/soldier/body_00.json");
    auto enemy = content.loadTemplate("battle/enemies/rifleman.json");
    if (!level || !player || !enemy) {
        state.SkipWithError("the level or soldier content is missing");
        return;
    }
    content.buildScene(game.engine.scenes().activeScene(), *level);
    // A level built on its own would restart the game through the start-up
    // scene; here it is only looked at.
    if (auto* reloader = game.engine.scenes().findObjectOfType<game::SceneReloader>()) reloader->setEnabled(false);
    // The rig frames the battle as the battle state has it, moved up the
    // road to where the fronts meet.
    auto* rig = game.engine.scenes().findObjectOfType<game::CameraMovement>();
    if (!rig) {
        state.SkipWithError("the level has no camera rig");
        return;
    }
    rig->Init();
    rig->SetAtBattleState();
    constexpr float kRigZ = 14.f;
    rig->transform().setPosition(rig->transform().position() + glm::vec3(0.f, 0.f, kRigZ));
    // Ten abreast on each side, the fronts a few metres apart.
    const int perSide = static_cast<int>(state.range(0)) / 2;
    std::vector<Object*> marchers;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < perSide; ++i) {
            Object* s = game.engine.instantiate((side == 0 ? player : enemy)->root());
            const float row = 0.9f * float(i / 10);
            const float z = side == 0 ? kRigZ + 8.f - row : kRigZ + 11.5f + row;
            s->transform().setPosition({-4.05f + 0.9f * float(i % 10), 0.f, z});
            marchers.push_back(s);
        }
    game.frames(60);  // the camera's framing tween and the animators settle
    float t = 0.f;
    for (auto _ : state) {
        // Everyone shuffles a little, so every transform changes each frame
        // as in a battle.
        t += kStep;
        for (std::size_t i = 0; i < marchers.size(); ++i) {
            glm::vec3 p = marchers[i]->transform().position();
            p.x += 0.004f * std::sin(t * 3.f + float(i));
            marchers[i]->transform().setPosition(p);
        }
        game.timedFrame();
    }
    report(state, *game.renderer);
    reportFrames(state, game);
    captureIfAsked(*game.renderer, "battle_" + std::to_string(state.range(0)));
}
BENCHMARK(BM_BattleFrame)->Arg(200)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
