// The kept verdict of the content check: taken as stored while the content
// and the checker match, and otherwise (other bytes, another file, another
// build, a damaged cache) discarded with a warning naming it, the content
// checked afresh and the new verdict stored.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/content_check_cache.h"
#include "tests/assets/test_support.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

const std::string kBadCount = "config/bad.json:/count: expected int, got a string (\"two\")";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder with one sound record and one faulty one, and its cache file.
struct CheckedFolder {
    CheckedFolder() {
        folder.write("scenes.json",
                     R"({"scenes": [{"index": 0, "name": "Preloader", "file": "scenes/preloader.json"}]})");
        folder.write("scenes/preloader.json", R"({"objects": []})");
        folder.write("config/good.json", R"({"type": "TestConfig", "count": 2})");
        folder.write("config/bad.json", R"({"type": "TestConfig", "count": "two"})");
    }
    ~CheckedFolder() { fs::remove(cache); }

    // The verdict's texts, and what the cache printed.
    std::pair<std::vector<std::string>, std::string> check(const std::string& checker = "build 1") {
        ::testing::internal::CaptureStderr();
        std::vector<std::string> texts;
        for (const ContentIssue& issue : checkContentCached(folder.root(), cache, checker))
            texts.push_back(issue.text());
        return {texts, ::testing::internal::GetCapturedStderr()};
    }

    test::ContentFolder folder;
    fs::path cache = folder.root().string() + "-check.json";
};

TEST(ContentCheckCacheTest, AMatchingVerdictIsTakenAsStored) {
    CheckedFolder c;
    EXPECT_EQ(c.check(), std::make_pair(std::vector{kBadCount}, std::string()));
    // Proof the folder is not checked again: a verdict edited in the cache
    // is what comes back.
    std::string stored = readFile(c.cache);
    const std::size_t at = stored.find("got a string");
    ASSERT_NE(at, std::string::npos) << stored;
    stored.replace(at, 12, "from the cache");
    std::ofstream(c.cache, std::ios::trunc) << stored;
    EXPECT_EQ(c.check(), std::make_pair(std::vector<std::string>{"config/bad.json:/count: expected int, from the "
                                                                 "cache (\"two\")"},
                                        std::string()));
}

TEST(ContentCheckCacheTest, OtherContentAnotherBuildOrADamagedCacheIsCheckedAfresh) {
    using Change = std::function<void(CheckedFolder&)>;
    const struct {
        const char* name;
        Change change;
        const char* checker;
        std::vector<std::string> verdict;
        const char* warning;
    } cases[] =
        {
            {"a file's bytes",
             [](CheckedFolder& c) { c.folder.write("config/bad.json", R"({"type": "TestConfig", "count": 3})"); },
             "build 1",
             {},
             "made for other content"},
            {"a new file",
             [](CheckedFolder& c) { c.folder.write("config/worse.json", R"({"type": "TestConfig", "count": []})"); },
             "build 1",
             {kBadCount, "config/worse.json:/count: expected int, got an array of 0 ([])"},
             "made for other content"},
            {"a file renamed",
             [](CheckedFolder& c) {
        fs::rename(c.folder.root() / "config/good.json", c.folder.root() / "config/ok.json");
             },
             "build 1",
             {kBadCount},
             "made for other content"},
            {"another build", [](CheckedFolder&) {}, "build 2", {kBadCount}, "made by another build of the program"},
            {"not JSON",
             [](CheckedFolder& c) { std::ofstream(c.cache, std::ios::trunc) << "{\"vers"; },
             "build 1",
             {kBadCount},
             "damaged"},
            {"an issue without its message",
             [](CheckedFolder& c) {
        std::string stored = readFile(c.cache);
        stored.replace(stored.find("\"message\""), 9, "\"note\"");
        std::ofstream(c.cache, std::ios::trunc) << stored;
             },
             "build 1",
             {kBadCount},
             "damaged"},
      };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CheckedFolder c;
        ASSERT_EQ(c.check().first, std::vector{kBadCount});
        row.change(c);
        const auto [texts, printed] = c.check(row.checker);
        EXPECT_EQ(texts, row.verdict);
        EXPECT_NE(printed.find(c.cache.string() + ": " + row.warning), std::string::npos) << printed;
        // The fresh verdict is stored and taken next time without a word.
        EXPECT_EQ(c.check(row.checker), std::make_pair(row.verdict, std::string()));
    }
}

}  // namespace
