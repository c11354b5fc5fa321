// Loading a scene of 2,000 objects from JSON: parsing alone (the loader
// thread's share) and parsing plus building the objects.
#include <benchmark/benchmark.h>

#include "engine/assets/assets.h"

namespace engine {
namespace {

// Has fields of several kinds, from plain numbers to a colour, an object handle and a list, so
// that building the scene exercises different value conversions.
class BenchUnit : public Component {
    ENGINE_REFLECTED(BenchUnit)
public:
    int grade = 1;
    float speed = 3.5f;
    std::string label;
    glm::vec3 offset{0.f};
    Color tint;
    Handle<Object> target;
    std::vector<float> weights;
    // These names are the keys sceneText writes. No object there gives a speed.
    static void describe(Fields<BenchUnit>& f) {
        f.add("grade", &BenchUnit::grade)
            .add("speed", &BenchUnit::speed)
            .add("label", &BenchUnit::label)
            .add("offset", &BenchUnit::offset)
            .add("tint", &BenchUnit::tint)
            .add("target", &BenchUnit::target)
            .add("weights", &BenchUnit::weights);
    }
};
ENGINE_REGISTER(BenchUnit)

// 400 roots with 4 children each: 2,000 objects, each with a component.
std::string sceneText() {
    Json objects = Json::array();
    for (int i = 0; i < 400; ++i) {
        Json children = Json::array();
        // The children carry a smaller component than the roots: two fields against four.
        for (int c = 0; c < 4; ++c)
            children.push_back({{"name", "Part" + std::to_string(c)},
                                {"position", {c, 0, 1.5}},
                                {"components", {{{"type", "BenchUnit"}, {"grade", c}, {"tint", "#ff8800"}}}}});
        // The reference names the unit's own last child, for example Unit7/Part3, so the child
        // loop must keep reaching c = 3 for it to have a target.
        objects.push_back({{"name", "Unit" + std::to_string(i)},
                           {"position", {i, 0, 2}},
                           {"rotation", {0, 90, 0}},
                           {"components",
                            {{{"type", "BenchUnit"},
                              {"label", "unit"},
                              {"offset", {1, 2, 3}},
                              {"weights", {0.1, 0.2, 0.3}},
                              {"target", {{"ref", "Unit" + std::to_string(i) + "/Part3"}}}}}},
                           {"children", children}});
    }
    return Json{{"objects", objects}}.dump();
}

// The text is made once, outside the timed loop. Iterations times its size gives the rate in bytes
// a second.
void BM_ParseScene(benchmark::State& state) {
    const std::string text = sceneText();
    for (auto _ : state) benchmark::DoNotOptimize(parseJson(text, "scenes/bench.json"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseScene)->Unit(benchmark::kMillisecond);

// Parsing is repeated here, so the cost of building alone is roughly this time less that of
// BM_ParseScene. The roots go out of scope in each pass, so releasing what they hold is timed too.
void BM_ParseAndBuildScene(benchmark::State& state) {
    const std::string text = sceneText();
    ContentLibrary library(".");
    for (auto _ : state) {
        auto roots = library.buildObjects(parseJson(text, "scenes/bench.json"));
        benchmark::DoNotOptimize(roots.data());
    }
    // 400 roots plus 400 times 4 children; change it together with the loops in sceneText.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ParseAndBuildScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
