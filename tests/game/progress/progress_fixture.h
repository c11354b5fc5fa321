#pragma once
// An engine and a process-wide preference store in a fresh directory.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"
#include "tests/support/temp_prefs.h"

namespace game {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override { prefs_ = std::make_unique<testsupport::TempPrefs>("progress_test"); }
    void TearDown() override { prefs_.reset(); }
    engine::PrefsStore& store() { return engine::prefs(); }

    engine::Engine engine_;
    std::unique_ptr<testsupport::TempPrefs> prefs_;
};

}  // namespace game
