#pragma once
// A test with the window's GL context current: an offscreen window unless
// the environment names another video driver.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/window/window.h"

namespace engine::test {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        window_ = Window::open({}, error);
        ASSERT_TRUE(window_) << error;
    }

    std::unique_ptr<Window> window_;
};

}  // namespace engine::test
