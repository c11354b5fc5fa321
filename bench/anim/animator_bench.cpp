// One frame of animation for an army of primitive-built soldiers: two layers
// (walk cycle, aim/shoot) on eight limbs, 2,000 animators. Aim: under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/anim.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationCurve;

// One wave of five keys a quarter period apart: swing(30, 0.8f, 0) gives 0, 30, 0, -30, 0 at 0,
// 0.2, 0.4, 0.6 and 0.8 s. It starts and ends at 0, so a loop closes without a jump. Only the sign
// of phase counts: above 0 the wave is mirrored, not shifted in time.
AnimationCurve swing(float amplitude, float period, float phase) {
    std::vector<engine::Keyframe> keys;
    for (int i = 0; i <= 4; ++i) {
        const float t = period * static_cast<float>(i) / 4.f;
        const float v = amplitude * (i % 2 ? (i == 1 ? 1.f : -1.f) : 0.f) * (phase > 0 ? -1.f : 1.f);
        keys.push_back({t, v, 0.f, 0.f});
    }
    return AnimationCurve(keys);
}

// Curve paths start below the animated object, so they must match the names BM_AnimatorUpdate
// gives the children. Both clips drive the rotation of ArmL and ArmR, so the two layers meet on
// the same properties.
std::shared_ptr<engine::AnimatorController> soldierController() {
    auto walk = std::make_shared<engine::AnimationClip>();
    walk->loop = true;
    // Each leg swings with the opposite arm. The body's period is half the legs', so it bobs twice
    // a stride.
    walk->curves = {{"Body/LegL", AnimatedProperty::RotationX, swing(30, 0.8f, 0)},
                    {"Body/LegR", AnimatedProperty::RotationX, swing(30, 0.8f, 1)},
                    {"Body/ArmL", AnimatedProperty::RotationX, swing(20, 0.8f, 1)},
                    {"Body/ArmR", AnimatedProperty::RotationX, swing(20, 0.8f, 0)},
                    {"Body", AnimatedProperty::PositionY, swing(0.05f, 0.4f, 0)},
                    {"Body/Head", AnimatedProperty::RotationY, swing(5, 1.6f, 0)}};
    // Two steps per 0.8 s stride, at the moments the leg curves cross 0.
    walk->events = {{0.f, "Step"}, {0.4f, "Step"}};
    auto aim = std::make_shared<engine::AnimationClip>();
    aim->loop = true;
    aim->curves = {{"Body/ArmR", AnimatedProperty::RotationX, AnimationCurve::constant(-90)},
                   {"Body/ArmR/Gun", AnimatedProperty::PositionZ, swing(0.1f, 0.3f, 0)},
                   {"Body/ArmL", AnimatedProperty::RotationX, AnimationCurve::constant(-80)}};
    auto c = std::make_shared<engine::AnimatorController>();
    c->parameters = {{"IsMoving", engine::AnimatorParameterType::Bool, 1},
                     {"IsShooting", engine::AnimatorParameterType::Bool, 1}};
    engine::AnimatorTransition stop;
    stop.from = "Walk";
    stop.to = "Idle";
    // The benchmark sets no parameters, so with IsMoving at 1 this condition does not hold and the
    // soldiers keep walking.
    stop.conditions = {{"IsMoving", engine::ConditionMode::IfNot, 0}};
    c->layers = {{"Base", 1, "Walk", {{"Idle", nullptr, 1}, {"Walk", walk, 1}}, {stop}},
                 {"Upper", 0.7f, "Aim", {{"Aim", aim, 1}}, {}}};
    return c;
}

void BM_AnimatorUpdate(benchmark::State& state) {
    engine::Engine engine;
    auto* system = engine.addModule(std::make_unique<engine::AnimatorSystem>());
    auto controller = soldierController();
    // A fixed seed gives the same speeds in every run, so results can be compared.
    engine::Random random(7);
    for (int i = 0; i < state.range(0); ++i) {
        engine::Object* unit = engine.scenes().activeScene().createObject("Soldier");
        engine::Object* body = unit->createChild("Body");
        for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR", "Head"}) body->createChild(limb);
        body->findChild("ArmR")->createChild("Gun");
        auto* animator = unit->addComponent<engine::Animator>();
        animator->setController(controller);
        // Slightly different speeds let the soldiers drift out of step instead of reaching the
        // same keys and events in one frame.
        animator->setSpeed(random.range(0.9f, 1.1f));
    }
    // The first frame runs untimed, so one-off start work stays out of the figure.
    engine.runFrame(1.f / 60.f);
    for (auto _ : state) {
        engine.runFrame(1.f / 60.f);
    }
    // Shows in the results how many animators the system really held.
    state.counters["animators"] = static_cast<double>(system->animatorCount());
}
BENCHMARK(BM_AnimatorUpdate)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
