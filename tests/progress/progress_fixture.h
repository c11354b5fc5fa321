/*
 * Base for progress tests: SetUp opens the shared store in an emptied directory named after the
 * process and the test, and TearDown closes it.
 */
#pragma once
// An engine and a process-wide preference store in a fresh directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"

namespace game {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("progress_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        engine::openPrefs(dir_);
    }
    void TearDown() override {
        // Closed first, so that no database is open when its directory is removed.
        engine::closePrefs();
        std::filesystem::remove_all(dir_);
    }
    engine::PrefsStore& store() { return engine::prefs(); }

    engine::Engine engine_;
    std::filesystem::path dir_;
};

}  // namespace game
