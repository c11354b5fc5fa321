// Per-frame interface work on the sample panel: layout, hit tests and text
// layout with warm glyphs; and the one-off painting of the picture atlas.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "sample_panel.h"

namespace {

void BM_LayoutSamplePanel(benchmark::State& state) {
    engine::Engine engine;
    // The benchmark library times only the loop, so building the panel is left out of the result.
    const uitest::SamplePanel panel = uitest::buildSamplePanel();
    const auto* canvas = panel.canvas->getComponent<engine::Canvas>();
    for (auto _ : state) canvas->layout({1080, 1920});
}
BENCHMARK(BM_LayoutSamplePanel);

void BM_RaycastSamplePanel(benchmark::State& state) {
    engine::Engine engine;
    // The returned panel is dropped here, since raycast() is given a point and a screen size and
    // no canvas.
    uitest::buildSamplePanel();
    float x = 0.f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::UiRaycaster::raycast({x, 300.f}, {1080, 1920}));
        // Sweeps the point across the screen so that the hits vary: 0, 37, 74 and so on to 1036,
        // still inside the 1080 width, then back to 0.
        x = x > 1000.f ? 0.f : x + 37.f;
    }
}
BENCHMARK(BM_RaycastSamplePanel);

void BM_TextLayoutWarm(benchmark::State& state) {
    engine::FontLibrary fonts;
    engine::Font* font = fonts.font("DejaVuSans-Bold");
    if (!font) {
        state.SkipWithError(fonts.error("DejaVuSans-Bold").c_str());
        return;
    }
    // One untimed call with the same arguments, so that the glyphs are made before timing begins.
    font->layout("12 450", 72, 6, 1.f, engine::TextAlignment::Center, {460.f, 120.f});
    for (auto _ : state)
        benchmark::DoNotOptimize(font->layout("12 450", 72, 6, 1.f, engine::TextAlignment::Center, {460.f, 120.f}));
}
BENCHMARK(BM_TextLayoutWarm);

void BM_GenerateSpriteAtlas(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::SpriteAtlas::generate());
}
BENCHMARK(BM_GenerateSpriteAtlas)->Unit(benchmark::kMillisecond);

}  // namespace
