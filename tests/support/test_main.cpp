// Entry point of every test program. Tests run without a display or sound
// card and find the source and build trees through the environment; the
// defaults are set here (unless the caller set them), so a test program
// behaves the same under ctest and when started by hand.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("IRONMARCH_SOURCE_DIR", IRONMARCH_SOURCE_DIR, 0);
    ::setenv("IRONMARCH_BUILD_DIR", IRONMARCH_BUILD_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
