// Cost of one durable write: the game stores the money on every change, up
// to once per frame, so one setInt must fit well inside a frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/prefs/prefs_store.h"

namespace {

std::filesystem::path benchDir() {
    // Measure on the disk the saves really live on, not a tmpfs.
    const char* where = std::getenv("IRONMARCH_BENCH_DIR");
    return std::filesystem::path(where ? where : ".") / ("prefs_bench_" + std::to_string(::getpid()));
}

void BM_SetInt(benchmark::State& state) {
    const auto dir = benchDir();
    {
        engine::PrefsStore store(dir);
        std::int32_t money = 0;
        for (auto _ : state) benchmark::DoNotOptimize(store.setInt("MONEY_AMOUNT", ++money));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_SetBoardText(benchmark::State& state) {
    const auto dir = benchDir();
    {
        engine::PrefsStore store(dir);
        // About the size of a full board's JSON.
        std::string board = "{\"Datas\":[";
        for (int i = 0; i < 20; ++i)
            board += "{\"IsOpen\":true,\"IsHaveUnit\":true,\"Type\":2,\"UnitGrade\":3,\"CellID\":" + std::to_string(i) +
                     "},";
        board.back() = ']';
        board += '}';
        // A text that changes every time, as after each board change: an
        // unchanged value would dirty no page and cost no sync.
        const std::size_t digit = board.find("\"CellID\":0") + 9;
        int n = 0;
        for (auto _ : state) {
            board[digit] = static_cast<char>('0' + (++n % 10));
            benchmark::DoNotOptimize(store.setString("CELLS_CONFIGURATION_DATA", board));
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetBoardText)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    const auto dir = benchDir();
    {
        engine::PrefsStore store(dir);
        store.setInt("MONEY_AMOUNT", 1234);
        for (auto _ : state) benchmark::DoNotOptimize(store.getInt("MONEY_AMOUNT"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
