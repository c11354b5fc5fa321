#include <chrono>
#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/platform/window/window.h"

namespace {

using namespace engine;
using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, HoldsTheRateAndDoesNotRushAfterASlowFrame) {
    FramePacer pacer;
    pacer.setTargetFrameRate(50);  // 20 ms frames
    const Clock::time_point t0{};
    struct Step {
        Clock::duration at;
        Clock::duration expectedWait;
    };
    // A fast frame waits for its slot; a late one shows at once and the
    // next slot is a full period later, not a burst of catch-up frames.
    const Step steps[] = {{0ms, 0ms}, {5ms, 15ms}, {20ms, 20ms}, {100ms, 0ms}, {105ms, 15ms}};
    for (const Step& s : steps) {
        const double wait = std::chrono::duration<double, std::milli>(pacer.frameDone(t0 + s.at)).count();
        const double expected = std::chrono::duration<double, std::milli>(s.expectedWait).count();
        EXPECT_NEAR(wait, expected, 0.01)
            << "frame done at " << std::chrono::duration<double, std::milli>(s.at).count();
    }
    pacer.setTargetFrameRate(0);
    EXPECT_EQ(pacer.frameDone(t0 + 106ms), Clock::duration::zero());
}

TEST(Window, OpensAPortraitGl33WindowOffscreen) {
    std::string error;
    auto window = Window::open({}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->drawableSize(), glm::ivec2(540, 960));
    EXPECT_GE(epoxy_gl_version(), 33);
    EXPECT_FALSE(window->quitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int seen = 0;
    window->pollEvents([&](const SDL_Event& e) { seen += e.type == SDL_QUIT; });
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(window->quitRequested());
    window->swap();
}

TEST(Window, HonoursTheRequestedSize) {
    std::string error;
    auto window = Window::open({.size = {320, 480}}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->drawableSize(), glm::ivec2(320, 480));
    EXPECT_FALSE(Window::open({.size = {0, 480}}, error));
}

TEST(Window, WithoutADisplaySaysHowToRun) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // A desktop driver with no display to talk to, and no driver named at
    // all, where SDL would fall back to drawing nowhere.
    for (const char* driver : {"x11", ""}) {
        SCOPED_TRACE(driver);
        if (*driver) setenv("SDL_VIDEODRIVER", driver, 1);
        else unsetenv("SDL_VIDEODRIVER");
        std::string error;
        auto window = Window::open({}, error);
        EXPECT_FALSE(window);
        EXPECT_NE(error.find(Window::kNoDisplayMessage), std::string::npos) << error;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

}  // namespace
