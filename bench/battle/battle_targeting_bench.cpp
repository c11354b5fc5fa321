// Targeting figures: the questions one battle frame asks of the target
// finder, for N units a side on a long open field. Every unit asks whether an
// opponent is within its aggro radius, a tenth of those that see one (the
// ones starting an attack) ask for the nearest opponent, and a dozen blasts ask who is inside
// them; between frames every unit moves a little, as navigation moves them.
// The same questions asked outside an engine frame are answered by walking
// the lists, which gives the plain walk's figure for comparison.
#include <benchmark/benchmark.h>

#include <functional>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "game/battle/target_finder.h"

namespace game {
namespace {

// A participant with a position and nothing else.
class BenchParticipant : public ITargettable {
    ENGINE_REFLECTED(BenchParticipant)
public:
    static void describe(engine::Fields<BenchParticipant>&) {}
    engine::Transform& GetTransform() override { return transform(); }
    engine::Transform& GetShootTargetPoint() override { return transform(); }
    bool IsDead() const override { return false; }
    void RequestState(const StateRequest&) override {}
    void Tick() override {}
    void LateTick() override {}
    void GetDamage(float, glm::vec3, bool) override {}
    void SetFreeze(float) override {}
    IDamagable* DamageReceiver() override { return nullptr; }
    bool IsAggrable() const override { return false; }
    int GetHealthAmount() const override { return 1; }
    bool IsBoss() const override { return false; }
    void TriggerMovement() override {}
    void SetAttacked() override {}
};
ENGINE_REGISTER(BenchParticipant)

class FrameHook : public engine::Component {
    ENGINE_REFLECTED(FrameHook)
public:
    static void describe(engine::Fields<FrameHook>&) {}
    std::function<void()> onUpdate;

protected:
    void update() override { onUpdate(); }
};
ENGINE_REGISTER(FrameHook)

constexpr float kAggroRadius = 10.f;
constexpr float kBlastRange = 2.5f;
constexpr int kBlastsPerFrame = 12;
constexpr int kColumns = 25;
constexpr float kSpacing = 1.5f;

// Each side a block 25 wide at 1.5 units, the player's facing +z from z = 0,
// the enemy's facing -z from `gap` beyond the player's front; a gap below
// zero makes the blocks overlap, as in the thick of a fight.
void Deploy(engine::Scene& scene, int perSide, float gap, TargettableList& players, TargettableList& enemies) {
    const float depth = static_cast<float>((perSide + kColumns - 1) / kColumns) * kSpacing;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < perSide; ++i) {
            const float x = (static_cast<float>(i % kColumns) - kColumns / 2.f) * kSpacing;
            const float row = static_cast<float>(i / kColumns) * kSpacing;
            engine::Object* o = scene.createObject("Unit");
            o->transform().setPosition({x, 0.f, side == 0 ? depth - row : depth + gap + row});
            (side == 0 ? players : enemies).push_back(o->addComponent<BenchParticipant>());
        }
}

// Arguments: units a side, gap between the fronts, 1 asked inside a frame
// (the grid) or 0 outside (the list walk).
void BM_BattleFrameQuestions(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    const float gap = static_cast<float>(state.range(1));
    const bool inFrame = state.range(2) != 0;
    engine::Engine engine;
    engine::Scene& scene = engine.scenes().activeScene();
    TargettableList players, enemies;
    Deploy(scene, perSide, gap, players, enemies);
    TargetFinder finder;
    finder.Init(players, enemies);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> step(-0.05f, 0.05f);

    int found = 0;
    auto askFrame = [&] {
        int seen = 0;
        for (const TargettableList* side : {&players, &enemies}) {
            const TeamIndex team = side == &players ? TeamIndex::Player : TeamIndex::Enemy;
            for (const auto& unit : *side) {
                const glm::vec3 p = unit->transform().position();
                if (!finder.FindEnemyInDetectRadius(p, kAggroRadius, team)) continue;
                if (++seen % 10 == 0) found += finder.GetNearestEnemyTransform(p, team) != nullptr;
            }
        }
        for (int b = 0; b < kBlastsPerFrame; ++b) {
            const glm::vec3 at = enemies[static_cast<std::size_t>(b * 37) % enemies.size()]->transform().position();
            found += static_cast<int>(finder.FindAllUnitsInRadius(kBlastRange, at, TeamIndex::Player).size());
        }
    };
    engine::Object* hookObject = scene.createObject("Hook");
    hookObject->addComponent<FrameHook>()->onUpdate = [&] {
        if (inFrame) askFrame();
    };
    for (auto _ : state) {
        for (const TargettableList* side : {&players, &enemies})
            for (const auto& unit : *side) unit->transform().translate({step(rng), 0.f, step(rng)});
        engine.runFrame(1.f / 60.f);
        if (!inFrame) askFrame();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_BattleFrameQuestions)
    ->ArgNames({"per_side", "gap", "grid"})
    ->ArgsProduct({{8, 100, 1000, 2000}, {20, -20}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
