#pragma once
// The process-wide preference store, opened in a fresh folder for one test
// and closed and removed with this object. The folder is named after the
// process and the running test, so tests run in parallel never share one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/prefs/prefs_store.h"

namespace testsupport {

class TempPrefs {
public:
    explicit TempPrefs(const std::string& prefix = "ironmarch_test") {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (prefix + "_" + std::to_string(::getpid()) + "_" + (test ? test->name() : "none"));
        std::filesystem::remove_all(dir_);
        engine::openPrefs(dir_);
    }
    ~TempPrefs() {
        engine::closePrefs();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempPrefs(const TempPrefs&) = delete;
    TempPrefs& operator=(const TempPrefs&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace testsupport
