// Pausing and resuming game time.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "game/core/time_scale_system.h"

namespace game {
namespace {

TEST(TimeScaleSystemTest, PlayRestoresTheOneRememberedValue) {
    struct Case {
        const char* name;
        float start;
        std::function<void(TimeScaleSystem&)> steps;
        float expected;
    };
    // The remembered value starts at 0, which is why Play before any pause stops time. Pause
    // copies the current scale into it, and storing a value by hand replaces it without touching
    // the running scale.
    const Case cases[] =
        {
            {"pause then play", 1.f,
             [](TimeScaleSystem& t) {
        t.Pause();
        t.Play();
             },
             1.f},
            {"pause holds time", 2.f, [](TimeScaleSystem& t) { t.Pause(); }, 0.f},
            {"stored value wins", 1.f,
             [](TimeScaleSystem& t) {
        t.Pause();
        t.SetPreviousTimeScaleManually(3.f);
        t.Play();
             },
             3.f},
               {"storing leaves time running", 1.f, [](TimeScaleSystem& t) { t.SetPreviousTimeScaleManually(3.f); },
                1.f},
               {"play before any pause", 1.f, [](TimeScaleSystem& t) { t.Play(); }, 0.f},
               {"pauses do not nest", 1.f,
                [](TimeScaleSystem& t) {
        t.Pause();
        // The first pause remembers 1 and sets the scale to 0. This one remembers that 0, so Play
        // brings back 0 and time stays stopped.
        t.Pause();
        t.Play();
                },
                0.f},
        };
    for (const Case& c : cases) {
        // Every case starts with a new engine and a new system, so neither a scale nor a
        // remembered value leaks from one case into the next.
        engine::Engine engine;
        engine.time().setTimeScale(c.start);
        TimeScaleSystem system;
        c.steps(system);
        EXPECT_FLOAT_EQ(engine.time().timeScale(), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace game
