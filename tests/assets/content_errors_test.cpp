// Bad content: each problem named by file, JSON pointer and message, loading
// going on around it; numbers beyond their field's type; nesting too deep to
// read; content paths; the folder check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "tests/assets/test_support.h"

namespace engine::test {
namespace {

// Lists one scene, index 0 named Preloader. The check insists on that name for scene 0 and on the
// file being there, so the tests that use this list also write an empty scenes/preloader.json. A
// case that brings its own scenes.json overwrites this one.
constexpr const char* kBuildList =
    R"({"scenes": [{"index": 0, "name": "Preloader", "file": "scenes/preloader.json"}]})";

// Splices raw JSON members into the AllTypes component of object A, so each fault made this way
// lies under /objects/0/components/0/. The text must not be empty: a comma already stands before
// it, and the file would turn into broken JSON. Object B carries only a Marker, so {"ref": "B"}
// finds an object but not an AllTypes on it.
std::string withComponent(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "AllTypes", )" + fields +
           R"(}]}, {"name": "B", "components": [{"type": "Marker"}]}]})";
}

// One fault in an otherwise sound folder. The files must cause exactly one issue, since the test
// fails on a second one, even if it only follows from the first.
struct BadCase {
    const char* name;
    std::map<std::string, std::string> files;  // added to a sound folder, replacing its files
    // Compared whole, not as a prefix. It is the bare file name where no place inside the file can
    // be given, as with broken JSON or a file of no known kind.
    std::string where;                         // "file:pointer"
    std::string message;                       // part of the message
};

// The integers beyond range are picked so that a careless cast would give a believable value:
// 8589934597 is 2^33 + 5 and would become 5, 4294967304 is 2^32 + 8 and would become the valid
// layer 8, and -2147483649 would become 2147483647. The value 1e39 lies above the largest float,
// about 3.4e38.
const std::vector<BadCase>& badCases() {
    static const std::vector<BadCase> cases = {
        {"unknown component",
         {{"scenes/s.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})"}},
         "scenes/s.json:/objects/0/components/0/type",
         "unknown component \"Nope\""},
        {"record class as component",
         {{"scenes/s.json", R"({"objects": [{"components": [{"type": "TestConfig"}]}]})"}},
         "scenes/s.json:/objects/0/components/0/type",
         "is a record class, not a component"},
        {"unknown field",
         {{"scenes/s.json", withComponent(R"("nope": 1)")}},
         "scenes/s.json:/objects/0/components/0/nope",
         "unknown field \"nope\" of AllTypes"},
        {"wrong type",
         {{"scenes/s.json", withComponent(R"("i": "seven")")}},
         "scenes/s.json:/objects/0/components/0/i",
         "expected int, got a string"},
        {"wrong type inside a list",
         {{"scenes/s.json", withComponent(R"("ranges": [{"low": "x"}])")}},
         "scenes/s.json:/objects/0/components/0/ranges/0/low",
         "expected float"},
        {"integer that would wrap",
         {{"scenes/s.json", withComponent(R"("i": 8589934597)")}},
         "scenes/s.json:/objects/0/components/0/i",
         "8589934597 is out of range of int (-2147483648..2147483647)"},
        {"negative integer that would wrap",
         {{"scenes/s.json", withComponent(R"("list": [1, -2147483649])")}},
         "scenes/s.json:/objects/0/components/0/list/1",
         "-2147483649 is out of range of int"},
        {"number beyond a float",
         {{"scenes/s.json", withComponent(R"("f": 1e39)")}},
         "scenes/s.json:/objects/0/components/0/f",
         "is out of range of float"},
        {"vector component beyond a float",
         {{"scenes/s.json", withComponent(R"("v3": [0, -1e39, 0])")}},
         "scenes/s.json:/objects/0/components/0/v3/1",
         "is out of range of float"},
        {"unknown enumeration name",
         {{"scenes/s.json", withComponent(R"("mood": "Sad")")}},
         "scenes/s.json:/objects/0/components/0/mood",
         "expected enum(Calm|Angry)"},
        {"dangling reference",
         {{"scenes/s.json", withComponent(R"("target": {"ref": "A/Nowhere"})")}},
         "scenes/s.json:/objects/0/components/0/target",
         "dangling reference \"A/Nowhere\""},
        {"reference to the wrong class",
         {{"scenes/s.json", withComponent(R"("peer": {"ref": "B"})")}},
         "scenes/s.json:/objects/0/components/0/peer",
         "referenced object has no AllTypes component"},
        {"missing template",
         {{"scenes/s.json", R"({"objects": [{"template": "templates/none.json"}]})"}},
         "scenes/s.json:/objects/0/template",
         "missing template \"templates/none.json\""},
        {"path leaving the folder",
         {{"scenes/s.json", R"({"objects": [{"template": "templates/../../x.json"}]})"}},
         "scenes/s.json:/objects/0/template",
         "leaves the content folder"},
        {"absolute path",
         {{"scenes/s.json", R"({"objects": [{"template": "/etc/hosts"}]})"}},
         "scenes/s.json:/objects/0/template",
         "absolute path \"/etc/hosts\""},
        {"missing record file",
         {{"scenes/s.json", withComponent(R"("config": "config/none.json")")}},
         "scenes/s.json:/objects/0/components/0/config",
         "missing record file \"config/none.json\""},
        {"record of the wrong class",
         {{"config/o.json", R"({"type": "OtherConfig"})"},
          {"scenes/s.json", withComponent(R"("config": "config/o.json")")}},
         "scenes/s.json:/objects/0/components/0/config",
         "is a OtherConfig, expected a TestConfig"},
        {"inline record of the wrong class",
         {{"scenes/s.json", withComponent(R"("config": {"type": "OtherConfig"})")}},
         "scenes/s.json:/objects/0/components/0/config/type",
         "a OtherConfig record where a TestConfig is expected"},
        {"duplicate key",
         {{"scenes/s.json", R"({"objects": [{"name": "A", "name": "B"}]})"}},
         "scenes/s.json:/objects/0/name",
         "duplicate key \"name\""},
        {"duplicate key deep in arrays",
         {{"scenes/s.json", R"({"objects": [{}, {"components": [{"type": "AllTypes", "i": 1, "i": 2}]}]})"}},
         "scenes/s.json:/objects/1/components/0/i",
         "duplicate key \"i\""},
        {"broken JSON",
         {{"scenes/s.json", "{\n  \"objects\": [\n    {\"name\": }\n  ]\n}"}},
         "scenes/s.json",
         "broken JSON: parse error at line 3, column 14"},
        {"unknown layer name",
         {{"scenes/s.json", R"({"objects": [{"layer": "Water"}]})"}},
         "scenes/s.json:/objects/0/layer",
         "unknown layer \"Water\""},
        {"layer out of range",
         {{"scenes/s.json", R"({"objects": [{"layer": 32}]})"}},
         "scenes/s.json:/objects/0/layer",
         "layer 32 is not in 0..31"},
        {"unknown object key",
         {{"scenes/s.json", R"({"objects": [{"posiiton": [0, 0, 0]}]})"}},
         "scenes/s.json:/objects/0/posiiton",
         "unknown key \"posiiton\""},
        {"override of a missing child",
         {{"templates/t.json", R"({"root": {"name": "T"}})"},
          {"scenes/s.json", R"({"objects": [{"template": "templates/t.json", "overrides": {"Nope": {}}}]})"}},
         "scenes/s.json:/objects/0/overrides/Nope",
         "no object \"Nope\" under \"T\""},
        {"override of a missing component",
         {{"templates/t.json", R"({"root": {"name": "T"}})"},
          {"scenes/s.json",
           R"({"objects": [{"template": "templates/t.json", "overrides": {".": {"AllTypes": {"i": 2}}}}]})"}},
         "scenes/s.json:/objects/0/overrides/./AllTypes",
         "has no AllTypes component"},
        {"error inside a template is the template's",
         {{"templates/t.json", R"({"root": {"components": [{"type": "AllTypes", "i": true}]}})"},
          {"scenes/s.json", R"({"objects": [{"template": "templates/t.json"}, {"template": "templates/t.json"}]})"}},
         "templates/t.json:/root/components/0/i",
         "expected int, got a boolean"},
        {"template including itself",
         {{"templates/loop.json", R"({"root": {"children": [{"template": "templates/loop.json"}]}})"}},
         "templates/loop.json:/root/children/0/template",
         "template \"templates/loop.json\" includes itself"},
        {"scene listed out of order",
         {{"scenes.json", R"({"scenes": [{"index": 0, "name": "Preloader", "file": "scenes/preloader.json"},
                                         {"index": 2, "name": "Level1", "file": "scenes/preloader.json"}]})"}},
         "scenes.json:/scenes/1/index",
         "indices run 0, 1, 2"},
        {"scene 0 not the start-up scene",
         {{"scenes.json", R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/preloader.json"}]})"}},
         "scenes.json:/scenes",
         "scene 0 must be \"Preloader\""},
        {"missing scene file",
         {{"scenes.json", R"({"scenes": [{"index": 0, "name": "Preloader", "file": "scenes/gone.json"}]})"}},
         "scenes.json:/scenes/0/file",
         "missing scene file \"scenes/gone.json\""},
        {"bad layer table",
         {{"layers.json", R"({"layers": {"Cells": 40}})"}},
         "layers.json:/layers/Cells",
         "needs a number 0..31"},
        {"layer number used twice",
         {{"layers.json", R"({"layers": {"Cells": 8, "Board": 8}})"}},
         "layers.json:/layers/Cells",
         "needs a number 0..31 that no other layer uses"},
        {"layer number that would wrap",
         {{"layers.json", R"({"layers": {"Cells": 4294967304}})"}},
         "layers.json:/layers/Cells",
         "needs a number 0..31"},
        {"scene index given as a string",
         {{"scenes.json", R"({"scenes": [{"index": "0", "name": "Preloader", "file": "scenes/preloader.json"}]})"}},
         "scenes.json:/scenes/0",
         "a scene entry is {\"index\": int"},
        {"file of no known kind", {{"misc.json", R"({"x": 1})"}}, "misc.json", "not a content file"},
    };
    return cases;
}

TEST(ContentErrorsTest, EachProblemIsReportedOnceWithFilePointerAndMessage) {
    Engine engine;
    for (const BadCase& c : badCases()) {
        ContentFolder folder;
        folder.write("scenes.json", kBuildList);
        folder.write("scenes/preloader.json", R"({"objects": []})");
        // Written last so that a case's file replaces the sound one of the same path.
        for (const auto& [path, text] : c.files) folder.write(path, text);
        const std::vector<ContentIssue> issues = checkContent(folder.root());
        // Stops the whole test at the first case with another count, because issues[0] is read
        // below. The inner check for an empty list keeps the failure message itself from reading a
        // first issue that is not there.
        ASSERT_EQ(issues.size(), 1u) << c.name << (issues.empty() ? "" : ": first " + issues[0].text());
        const std::string text = issues[0].text();
        // The two extra characters are the ": " after the place. For "scenes.json:/scenes", 19
        // characters, 21 are compared, so an issue at /scenes/1 fails: a slash follows where the
        // colon should be.
        EXPECT_EQ(text.substr(0, c.where.size() + 2), c.where + ": ") << c.name << ": " << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
    }
}

// `levels` objects, each the only child of the one before.
std::string nestedChildren(int levels) {
    // The innermost {} comes on top of the named levels, so the text holds levels + 1 objects: for
    // 1 it is {"name": "L0", "children": [{}]}. That {} occurs once in the text, which lets a
    // caller find it and put something else there. Loops instead of recursion keep the 10,000
    // level text from using up the test's own stack.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

// Pads the number to four digits, so names up to 9999 sort in number order. The buffer is wide
// enough for any int: ten characters of folder, the t, at most eleven for the number, five for the
// ending and the closing zero make 28.
std::string chainFile(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "templates/t%04d.json", i);
    return name;
}

// Each case needs one matching issue among possibly many, unlike the table above, because one deep
// structure can be met from several starting files. Coming back at all is half of the test: a walk
// without a limit could overflow the stack on these inputs.
TEST(ContentErrorsTest, DeepNestingIsRefusedWithoutExhaustingTheStackOrMemory) {
    struct Case {
        const char* name;
        std::function<void(ContentFolder&)> write;
        // Only a prefix, since the full pointer of a deep object is far too long to write out.
        std::string where;  // the start of one of the issues
        const char* message;
    };
    // This limit counts objects and records as they nest, across files too. The 1024 in the second
    // case is another limit, on one file's own nesting. Each level of children adds an object and
    // an array, so 300 levels make about 600 and meet only this limit, while 10,000 make about
    // 20,000 and the file is refused.
    constexpr const char* kTooDeep = "objects and records nest deeper than 256 levels";
    const Case cases[] =
        {
            {"children 300 levels deep",
             [](ContentFolder& f) { f.write("scenes/s.json", R"({"objects": [)" + nestedChildren(300) + "]}"); },
             "scenes/s.json:/objects/0/children/0/children/0/", kTooDeep},
            {"children 10,000 levels deep",
             [](ContentFolder& f) { f.write("scenes/s.json", R"({"objects": [)" + nestedChildren(10'000) + "]}"); },
             "scenes/s.json:/objects/0/children/0/", "nests deeper than 1024 levels; the file is refused"},
            {"a chain of 6,000 templates",
             [](ContentFolder& f) {
        // Each file is shallow by itself, and the depth comes only from following one into the
        // next. Starting at t0000 as level 1, t0256 is level 257, the first beyond 256, which is
        // why the issue is expected at its root.
        for (int i = 0; i < 6000; ++i)
            f.write(chainFile(i), R"({"root": {"template": ")" + chainFile(i + 1) + R"("}})");
        // Ends the chain with a plain object, so that no missing template adds a fault of its own.
        f.write(chainFile(6000), R"({"root": {}})");
             },
             chainFile(256) + ":/root: ", kTooDeep},
            {"a template read before, included deep",
             [](ContentFolder& f) {
        // 201 objects deep with the innermost one, so the template is within the limit when
        // checked alone.
        f.write("a/tall.json", R"({"root": )" + nestedChildren(200) + "}");
        std::string scene = nestedChildren(100);
        // Puts the template in place of the innermost object, below 100 others: 100 + 201 = 301
        // levels, over 256 although neither file is too deep alone. A depth check made only while
        // a template is first read would miss this, so the issue is expected at the use in the
        // scene.
        scene.replace(scene.find("{}"), 2, R"({"template": "a/tall.json"})");
        f.write("scenes/s.json", R"({"objects": [)" + scene + "]}");
             },
             "scenes/s.json:/objects/0/", "template \"a/tall.json\" would nest objects deeper than 256 levels here"},
               {"a chain of 300 records",
                [](ContentFolder& f) {
        // Record i spawns template i, whose component uses record i + 1, so the nesting passes
        // through records and templates in turn. 300 such links of two steps each go well past
        // 256, which shows that the depth is carried over from one kind of file to the other.
        for (int i = 0; i < 300; ++i)
            f.write("config/c" + std::to_string(i) + ".json",
                    R"({"type": "TestConfig", "spawn": "templates/r)" + std::to_string(i) + R"(.json"})");
        for (int i = 0; i < 300; ++i)
            f.write("templates/r" + std::to_string(i) + ".json",
                    R"({"root": {"components": [{"type": "AllTypes", "config": "config/c)" + std::to_string(i + 1) +
                        R"(.json"}]}})");
                },
                "config/c", kTooDeep},
        };
    Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFolder folder;
        folder.write("scenes.json", kBuildList);
        folder.write("scenes/preloader.json", R"({"objects": []})");
        // Runs after the two base files are written, so the folder has a valid scene list and
        // start-up scene whatever the case adds.
        c.write(folder);
        std::vector<std::string> texts;
        bool found = false;
        for (const ContentIssue& issue : checkContent(folder.root())) {
            // Shortened for the failure message: with 11 characters for each /children/0, a
            // pointer 256 levels deep runs to more than 2,800. The place is matched against this
            // shortened text, so it must fit in 200 characters.
            texts.push_back(issue.text().substr(0, 200));
            // Place and message must belong to the same issue. The message is searched in the full
            // issue, as the shortened text may end before it.
            found = found || (texts.back().starts_with(c.where) && issue.message.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << ::testing::PrintToString(texts);
    }
}

TEST(ContentErrorsTest, ABadPartIsLeftOutAndTheRestLoads) {
    Engine engine;
    ContentFolder folder;
    // Holds four faults: an unknown component, a string for an int, a missing template and a
    // duplicated key. Beside each stands something sound that has to survive it.
    folder.write("scenes/s.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Nope"}, {"type": "AllTypes", "i": "bad", "s": "kept", "f": 2}]},
        {"template": "templates/none.json", "children": [{"name": "Child"}]},
        {"name": "C", "name": "D"}]})");
    auto roots = folder.buildScene("scenes/s.json");
    // All three objects are built, even the one whose template is missing. The test stops here
    // otherwise, as the roots are indexed below.
    ASSERT_EQ(roots.size(), 3u);
    auto* all = roots[0]->getComponent<AllTypes>();
    ASSERT_NE(all, nullptr);
    // The unknown component leaves nothing behind, not even an empty place in the list.
    EXPECT_EQ(roots[0]->components().size(), 1u);
    // A bad field loses only its own value. The fields after it in the same component, s and f,
    // are still read.
    EXPECT_EQ(all->i, 1);  // the default
    EXPECT_EQ(all->s, "kept");
    EXPECT_EQ(all->f, 2.f);
    // With the template gone the object takes its name from the file, templates/none.json giving
    // "none", and keeps the children the scene adds to it.
    EXPECT_EQ(roots[1]->name(), "none");
    EXPECT_NE(roots[1]->findChild("Child"), nullptr);
    EXPECT_EQ(roots[2]->name(), "C");  // of a duplicated key the first value counts
    // One issue for each fault, so leaving a part out causes no further reports.
    EXPECT_EQ(folder.issueTexts().size(), 4u);
}

TEST(ContentErrorsTest, ContentPathsStayInsideTheFolder) {
    // Going up is allowed while the path stays inside: a/../b.json steps into a and back out. Dots
    // and doubled slashes are folded away, so that one file has one spelling.
    const std::vector<std::pair<std::string, std::string>> good = {
        {"a/b.json", "a/b.json"}, {"a/../b.json", "b.json"}, {"./a//b.json", "a/b.json"}};
    for (const auto& [in, out] : good) EXPECT_EQ(normalizeContentPath(in, "/p"), out) << in;
    // In a/../../b.json the first step up cancels a and the second leaves the folder. The path
    // a/.. stays inside but folds to nothing, so it gets a message of its own.
    const std::vector<std::pair<std::string, std::string>> bad = {{"../a.json", "leaves the content folder"},
                                                                  {"a/../../b.json", "leaves the content folder"},
                                                                  {"/etc/passwd", "absolute path"},
                                                                  {"a\\b.json", "uses '\\'"},
                                                                  {"", "empty path"},
                                                                  {"a/..", "names no file"}};
    for (const auto& [in, message] : bad) {
        try {
            normalizeContentPath(in, "/p");
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // paths run.
            ADD_FAILURE() << in << " was accepted";
        } catch (const ContentError& e) {
            // The pointer passed in comes back unchanged in the error, which is how a caller's
            // place in the file reaches the report.
            EXPECT_EQ(e.pointer, "/p");
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << in << ": " << e.what();
        }
    }
}

TEST(ContentErrorsTest, TheContentFolderComesFromTheOptionThenTheEnvironment) {
    const char* saved = std::getenv("IRONMARCH_CONTENT_DIR");
    // Copied before the variable is changed, because setenv may invalidate the text that getenv
    // returned. After this, saved only tells whether the variable was set at all.
    const std::string keep = saved ? saved : "";
    ::setenv("IRONMARCH_CONTENT_DIR", "/from/env", 1);
    // Asked while the variable is set too, so this shows that the option wins over it.
    EXPECT_EQ(contentRoot(std::string("/from/option")), "/from/option");
    EXPECT_EQ(contentRoot(), "/from/env");
    ::unsetenv("IRONMARCH_CONTENT_DIR");
    // With neither option nor variable, the folder fixed at build time is used.
    EXPECT_EQ(contentRoot(), CONTENT_DIR);
    // Puts the variable back for later tests in the same process. If it was not set before, the
    // unsetenv above has already restored that state. The checks between are EXPECTs, so a failed
    // one does not skip this.
    if (saved) ::setenv("IRONMARCH_CONTENT_DIR", keep.c_str(), 1);
}

// Reads a folder kept on disk, with several faults spread over its files, where the table above
// makes one fault at a time.
TEST(ContentErrorsTest, TheCheckListsEveryProblemOfABrokenFolder) {
    Engine engine;
    std::vector<std::string> texts;
    for (const auto& issue : checkContent(std::string(ASSETS_FIXTURES_DIR) + "/broken")) texts.push_back(issue.text());
    // The order counts, as whole lists are compared: scenes.json first, then the other files by
    // path, and within a file from top to bottom. The 2.5 is refused for an int field instead of
    // being cut to 2.
    const std::vector<std::string> expected = {
        "scenes.json:/scenes/1/file: missing scene file \"scenes/level1.json\"",
        "config/units.json:/count: expected int, got a number (2.5)",
        "scenes/preloader.json:/objects/0/components/0/type: unknown component \"NoSuchComponent\"",
        "scenes/preloader.json:/objects/1/components/0/target: dangling reference \"Startup/Camera\": no object at "
        "that path in this file",
        "templates/squad.json:/root/name: duplicate key \"name\"",
    };
    EXPECT_EQ(texts, expected);
}

}  // namespace
}  // namespace engine::test
