// Content the checker faults stops the game before it starts, with the
// checker's messages and exit code 1, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/ironmarch/run_program.h"

namespace ironmarch::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement, before
// a program started next reads it.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

struct BrokenContent {
    const char* what;
    const char* file;  // relative to the content folder
    // Takes the whole text of the intact file and returns the damaged text to write back in its
    // place.
    std::function<std::string(const std::string&)> breakText;
};

TEST(BrokenContentTest, IsRefusedWithTheCheckersMessagesAndExitCode1) {
    // The first case stays valid JSON with a value of the wrong type; the second is cut in half
    // and no longer parses. The 11 is the length of "index": 1, with its quotes and comma. If
    // scenes.json ever lost that exact spelling, find would return npos and replace would throw
    // std::out_of_range, failing the test before the program runs.
    const BrokenContent cases[] = {
        {"a scene index given as a string", "scenes.json",
         [](std::string text) { return text.replace(text.find("\"index\": 1,"), 11, "\"index\": \"1\","); }},
        {"a truncated catalogue", "units/units.json",
         [](const std::string& text) { return text.substr(0, text.size() / 2); }},
    };
    for (const BrokenContent& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path content = fs::path(dir.path()) / "content";
        // The damage is done to a copy, since the other tests run on the original content folder.
        fs::copy(IRONMARCH_CONTENT_DIR, content, fs::copy_options::recursive);
        WriteFile(content / c.file, c.breakText(ReadFile(content / c.file)));

        const ProgramResult r =
            runProgram({"--headless", "--frames", "5", "--content", content.string(), "--data-dir", dir.file("data")});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(std::string("content: ") + c.file), std::string::npos) << r.output;
        EXPECT_NE(
            r.output.find("ironmarch: cannot start: the content has problems (ironmarch-content check lists them)"),
            std::string::npos)
            << r.output;
    }
}

// All three starts share one argument list, and so one content folder and one data folder: the
// second and third meet whatever the earlier ones left behind.
TEST(BrokenContentTest, AVerdictKeptFromAnEarlierStartNeitherLetsItInNorBreaksAStart) {
    TempDir dir;
    const fs::path content = fs::path(dir.path()) / "content", data = dir.file("data");
    fs::copy(IRONMARCH_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::vector<std::string> run = {"--headless",     "--frames",   "30",         "--content",
                                          content.string(), "--data-dir", data.string()};
    ProgramResult r = runProgram(run);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // These are assertions because the next steps damage the kept files; without them the second
    // start would have nothing to discard.
    ASSERT_TRUE(fs::exists(data / "content-check.json"));
    ASSERT_FALSE(fs::is_empty(data / "nav-cache")) << "the first level's ground is kept";

    // Damaged kept files are discarded with a word each, and the start goes on.
    WriteFile(data / "content-check.json", "{\"version\": 1, \"issues\": [");
    // Every kept mesh file is reduced to these eight characters, while the verdict file above
    // breaks off inside an open array.
    for (const auto& kept : fs::directory_iterator(data / "nav-cache")) WriteFile(kept.path(), "IMNAVMSH");
    r = runProgram(run);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("content-check.json: damaged; checking the content afresh"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(": not a navigation mesh cache file; building the mesh afresh"), std::string::npos)
        << r.output;

    // Content broken after a good start is refused all the same.
    const std::string catalogue = ReadFile(content / "units/units.json");
    // Two starts have already accepted this content, so a kept verdict would now be out of date;
    // the refusal shows that the files are judged as they are at this start.
    WriteFile(content / "units/units.json", catalogue.substr(0, catalogue.size() / 2));
    r = runProgram(run);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("content: units/units.json"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace ironmarch::testing
