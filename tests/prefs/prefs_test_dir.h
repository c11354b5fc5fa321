#pragma once
// A fresh directory per test for a store, and raw SQL on its prefs.db the way
// an outside tool (or a damaged disk) would change it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class PrefsTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("prefs_test_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path database() const { return dir_ / "prefs.db"; }

    void rawExec(const std::string& sql) const {
        SQLite::Database db(database(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec(sql);
    }
    // "typeof|value" of the row under `key`, or "absent".
    std::string rawValue(const std::string& key) const {
        SQLite::Database db(database(), SQLite::OPEN_READONLY);
        SQLite::Statement q(db, "SELECT typeof(value) || '|' || quote(value) FROM prefs WHERE key = ?");
        q.bind(1, key);
        return q.executeStep() ? q.getColumn(0).getString() : "absent";
    }
    // Names in the directory that start with `prefix`.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

}  // namespace engine
