// Loading content: every value type, templates with overrides, references
// remapped on instantiate, shared records, scene loads and the state dump.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/assets/test_support.h"

namespace engine::test {
namespace {

// Equal JSON, with numbers compared to a few decimals (Euler angles and
// colours pass through floats).
bool nearlyEqual(const Json& a, const Json& b) {
    // Numbers are matched before the types are compared, because an integer and a float have
    // different types in Json: a field written as 3 may dump as 3.0 and still has to count as
    // equal.
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-3;
    // Once the sizes agree, checking the keys in one direction is enough for objects: if every key
    // of a is in b, b has no room for an extra one.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!nearlyEqual(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        for (const auto& [key, value] : a.items())
            if (!b.contains(key) || !nearlyEqual(value, b[key])) return false;
        return true;
    }
    // Strings, booleans and nulls end up here and must match exactly.
    return a == b;
}

// Each test gets a new fixture, so engines, folders and collected issues never carry over between
// tests. Members are destroyed in reverse order: the folder goes first, while the engine still
// exists.
class ContentTest : public ::testing::Test {
protected:
    Engine engine;
    ContentFolder folder;
};

// Each case puts a single field on an AllTypes component, sends it through file, parser, object
// and dump, and then compares that field alone. The dumped column differs from the written one
// where the dump spells out what the author left short.
TEST_F(ContentTest, EveryValueTypeReadsAndDumpsBack) {
    struct Case {
        const char* field;
        Json written;
        Json dumped;
    };
    // Some expansions to know: the alpha byte 80 is 128, so it dumps as 128/255, about 0.502; a
    // colour of three numbers gains alpha 1; the curve key [0, 0] gains two zeros; a range giving
    // only high keeps the default low of 0. A config named by path dumps as that path, while an
    // inline one dumps its fields, defaults included.
    const std::vector<Case> cases = {
        {"i", 7, 7},
        {"f", 2.5, 2.5},
        {"f", 3, 3.0},
        {"b", true, true},
        {"s", "hello", "hello"},
        {"mood", "Angry", "Angry"},
        {"v2", {1, 2}, {1, 2}},
        {"v3", {1, 2, 3}, {1, 2, 3}},
        {"q", {10, 30, 20}, {10, 30, 20}},
        {"color", "#ff000080", {1, 0, 0, 128 / 255.0}},
        {"color", {0.5, 0.25, 0}, {0.5, 0.25, 0, 1}},
        {"curve", {{"keys", {{0, 0}, {1, 2, 0.5, 0.5}}}}, {{"keys", {{0, 0, 0, 0}, {1, 2, 0.5, 0.5}}}}},
        {"list", {1, 2, 3}, {1, 2, 3}},
        {"ranges", {{{"low", 1}, {"high", 2}}}, {{{"low", 1}, {"high", 2}}}},
        {"range", {{"high", 5}}, {{"low", 0}, {"high", 5}}},
        {"target", {{"ref", "Holder/Child"}}, {{"ref", "Holder/Child"}}},
        {"peer", {{"ref", "Holder"}}, {{"ref", "Holder"}}},
        {"config", "config/test.json", "config/test.json"},
        {"config", {{"count", 5}}, {{"count", 5}, {"label", ""}, {"spawn", nullptr}}},
        {"prefab", "templates/empty.json", "templates/empty.json"},
    };
    // Both files have to be on disk before the loop, since the config and prefab cases name them
    // by path.
    folder.write("config/test.json", R"({"type": "TestConfig", "count": 9})");
    folder.write("templates/empty.json", R"({"root": {"name": "Empty"}})");
    for (const Case& c : cases) {
        // A braced list whose elements are all pairs starting with a string becomes a Json object;
        // other lists become arrays. Keep that in mind when adding cases.
        Json component = {{"type", "AllTypes"}, {c.field, c.written}};
        Json scene = {
            {"objects", {{{"name", "Holder"}, {"components", {component}}, {"children", {{{"name", "Child"}}}}}}}};
        // The same file is overwritten for each case, which works because buildScene calls
        // readJsonFile each time.
        folder.write("scenes/s.json", scene.dump());
        auto roots = folder.buildScene("scenes/s.json");
        ASSERT_EQ(roots.size(), 1u) << c.field;
        // The field is copied out by value, because the dump it is taken from is a temporary that
        // dies at the end of the statement.
        const Json dumped = dumpObject(*roots[0])["components"][0][c.field];
        EXPECT_TRUE(nearlyEqual(dumped, c.dumped)) << c.field << ": " << dumped.dump();
    }
    // Issues pile up over all the cases, so one check covers them. The streamed message is
    // evaluated only on failure, which is when front() has an element to return.
    EXPECT_TRUE(folder.issueTexts().empty()) << folder.issueTexts().front();
}

// Compares dump with dump rather than dump with source, because the source omits defaults that a
// dump writes out.
TEST_F(ContentTest, ADumpLoadsBackAsTheSameScene) {
    folder.write("config/test.json", R"({"type": "TestConfig", "label": "shared"})");
    // A's target names B/C, which comes later in the list, so the reference can only be resolved
    // once the later objects exist.
    folder.write("scenes/s.json", R"({"objects": [
        {"name": "A", "tag": "Enemy", "layer": 3, "active": false, "position": [1, 2, 3], "rotation": [0, 45, 0],
         "scale": [2, 2, 2],
         "components": [{"type": "AllTypes", "enabled": false, "i": 4, "mood": "Angry", "config": "config/test.json",
                         "target": {"ref": "B/C"}, "curve": {"keys": [[0, 1], [2, 3]]}}],
         "children": [{"name": "Inner", "components": [{"type": "Marker"}]}]},
        {"name": "B", "children": [{"name": "C"}]}]})");
    auto roots = folder.buildScene("scenes/s.json");
    Json first = Json::array();
    for (const auto& r : roots) first.push_back(dumpObject(*r));
    folder.write("scenes/again.json", Json{{"objects", first}}.dump());
    auto again = folder.buildScene("scenes/again.json");
    Json second = Json::array();
    for (const auto& r : again) second.push_back(dumpObject(*r));
    EXPECT_TRUE(nearlyEqual(first, second)) << first.dump() << "\n" << second.dump();
    // Two dumps that both lost a value would still be equal, so a few authored values are checked
    // directly.
    EXPECT_EQ(first[0]["tag"], "Enemy");
    EXPECT_EQ(first[0]["components"][0]["enabled"], false);
    EXPECT_TRUE(folder.issueTexts().empty());
}

// The value i is set at three levels: the gun template says 1, the soldier template overrides it
// with 2, and the Red instance with 3. The outermost override has to win, and only for its own
// instance.
TEST_F(ContentTest, TemplatesNestWithOverridesAndInstancesPointIntoThemselves) {
    // Reference paths start at the object holding the component: "Muzzle" is its child and "." is
    // the object itself, which for the peer field means its own AllTypes.
    folder.write("templates/gun.json", R"({"root": {"name": "Gun",
        "components": [{"type": "AllTypes", "i": 1, "target": {"ref": "Muzzle"}, "peer": {"ref": "."}}],
        "children": [{"name": "Muzzle"}]}})");
    // The soldier's own target reaches into the nested gun, so it can be resolved only after that
    // template has been expanded. Override keys go from object path to component type to field.
    folder.write("templates/soldier.json", R"({"root": {"name": "Soldier",
        "components": [{"type": "AllTypes", "target": {"ref": "Gun/Muzzle"}}],
        "children": [{"template": "templates/gun.json", "overrides": {".": {"AllTypes": {"i": 2}}}}]}})");
    // Overrides can set component fields, as on Gun, or properties of the object itself, as active
    // on Gun/Muzzle. Children listed beside a template are added to those it brings. Watcher
    // refers to another root, by a path that starts with that root's name.
    folder.write("scenes/s.json", R"({"objects": [
        {"template": "templates/soldier.json", "name": "Plain"},
        {"template": "templates/soldier.json", "name": "Red", "position": [5, 0, 0],
         "overrides": {"Gun": {"AllTypes": {"i": 3, "s": "red"}}, "Gun/Muzzle": {"active": false}},
         "children": [{"name": "Flag"}]},
        {"name": "Watcher", "components": [{"type": "AllTypes", "target": {"ref": "Red/Gun/Muzzle"}}]}]})");
    auto roots = folder.buildScene("scenes/s.json");
    ASSERT_EQ(roots.size(), 3u);
    ASSERT_TRUE(folder.issueTexts().empty()) << folder.issueTexts().front();
    Object& plain = *roots[0];
    Object& red = *roots[1];
    EXPECT_EQ(plain.findChild("Gun")->getComponent<AllTypes>()->i, 2);
    EXPECT_EQ(red.findChild("Gun")->getComponent<AllTypes>()->i, 3);
    EXPECT_EQ(red.findChild("Gun")->getComponent<AllTypes>()->s, "red");
    EXPECT_FALSE(red.findChild("Gun/Muzzle")->activeSelf());
    EXPECT_TRUE(plain.findChild("Gun/Muzzle")->activeSelf());
    EXPECT_NE(red.findChild("Flag"), nullptr);
    EXPECT_EQ(red.transform().localPosition(), glm::vec3(5, 0, 0));
    // Each copy points into itself, at every depth of nesting.
    for (Object* soldier : {&plain, &red}) {
        EXPECT_EQ(soldier->getComponent<AllTypes>()->target.get(), soldier->findChild("Gun/Muzzle"));
        auto* gun = soldier->findChild("Gun")->getComponent<AllTypes>();
        EXPECT_EQ(gun->target.get(), soldier->findChild("Gun/Muzzle"));
        EXPECT_EQ(gun->peer.get(), gun);
    }
    // Plain has a Gun/Muzzle too, so this also shows that the leading root name picks the right
    // instance.
    EXPECT_EQ(roots[2]->getComponent<AllTypes>()->target.get(), red.findChild("Gun/Muzzle"));

    // The cached template is untouched by the overrides, and instantiating it
    // again gives a fresh copy with its own internal references.
    auto soldier = folder.library().loadTemplate("templates/soldier.json");
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->root().findChild("Gun")->getComponent<AllTypes>()->i, 2);
    Object* live = engine.instantiate(soldier->root());
    EXPECT_EQ(live->scene(), &engine.scenes().activeScene());
    EXPECT_EQ(live->getComponent<AllTypes>()->target.get(), live->findChild("Gun/Muzzle"));
    // The component sits on a nested child and no frame has run, so instantiate itself must have
    // woken the whole tree, and only once.
    EXPECT_EQ(live->findChild("Gun")->getComponent<AllTypes>()->awakeCount, 1);
}

// One record is reached by two spellings of its path, from two components and by a direct call,
// and each time it must be the same object. Comparing the pointers proves the sharing, where equal
// values would not.
TEST_F(ContentTest, RecordsAreLoadedOncePerPathAndShared) {
    folder.write("templates/unit.json", R"({"root": {"name": "Unit"}})");
    folder.write("config/shared.json", R"({"type": "TestConfig", "count": 8, "spawn": "templates/unit.json"})");
    folder.write("scenes/s.json", R"({"objects": [
        {"name": "A", "components": [{"type": "AllTypes", "config": "config/shared.json", "config2": "config/../config/shared.json"}]},
        {"name": "B", "components": [{"type": "AllTypes", "config": "config/shared.json", "prefab": "templates/unit.json"}]}]})");
    auto roots = folder.buildScene("scenes/s.json");
    ASSERT_EQ(roots.size(), 2u);
    auto* a = roots[0]->getComponent<AllTypes>();
    auto* b = roots[1]->getComponent<AllTypes>();
    ASSERT_NE(a->config, nullptr);
    EXPECT_EQ(a->config, a->config2);
    EXPECT_EQ(a->config, b->config);
    EXPECT_EQ(a->config, folder.library().loadRecord<TestConfig>("config/shared.json"));
    EXPECT_EQ(a->config->count, 8);
    EXPECT_EQ(a->config->sourcePath, "config/shared.json");
    // Templates are shared the same way, whether a record or a component names them.
    EXPECT_EQ(a->config->spawn, b->prefab);
    // Asking for a record as the wrong class gives null and reports one issue. As issues
    // accumulate, a total of one also shows that the earlier loads reported none.
    EXPECT_EQ(folder.library().loadRecord<OtherConfig>("config/shared.json"), nullptr);
    EXPECT_EQ(folder.issueTexts().size(), 1u);
}

TEST_F(ContentTest, ScenesLoadFromTheBuildListAtOnceAndInTheBackground) {
    folder.write("scenes.json", R"({"scenes": [
        {"index": 0, "name": "Preloader", "file": "scenes/preloader.json"},
        {"index": 1, "name": "Level1", "file": "scenes/level1.json"}]})");
    folder.write("scenes/preloader.json", R"({"objects": [{"name": "Startup"}]})");
    Json objects = Json::array();
    for (int i = 0; i < 200; ++i)
        objects.push_back({{"name", "O" + std::to_string(i)}, {"components", {{{"type", "AllTypes"}, {"i", i}}}}});
    folder.write("scenes/level1.json", Json{{"objects", objects}}.dump());

    // This library is separate from the one folder.library() creates, so its issues do not show up
    // in issueTexts and it needs a handler of its own.
    ContentLibrary& library = installContent(engine, folder.root());
    library.setIssueHandler([](const ContentIssue& issue) { ADD_FAILURE() << issue.text(); });
    EXPECT_EQ(&content(), &library);
    ASSERT_EQ(engine.scenes().sceneCountInBuild(), 2);
    EXPECT_EQ(engine.scenes().buildList()[1].name, "Level1");

    engine.scenes().loadScene(0);
    // No frame has run since loadScene, so the scene must be in place when the call returns.
    EXPECT_NE(engine.scenes().find("Startup"), nullptr);

    auto load = engine.scenes().loadSceneAsync(1);
    int completions = 0;
    load->completed.subscribe([&] { ++completions; });
    std::vector<float> progress;
    // The limit of 5000 frames with a 2 ms sleep gives the background load at least ten seconds
    // before the test gives up. Progress is sampled before each frame, so the final value of 1 is
    // checked separately below.
    for (int frame = 0; frame < 5000 && !load->isDone(); ++frame) {
        progress.push_back(load->progress());
        engine.runFrame(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(load->progress(), 1.f);
    // Equal neighbours count as sorted, so progress may stall but must not fall.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(engine.scenes().activeScene().name(), "Level1");
    EXPECT_EQ(engine.scenes().find("Startup"), nullptr);
    Object* last = engine.scenes().find("O199");
    ASSERT_NE(last, nullptr);
    // O199 is the last object written, so finding it with its own number shows that the list
    // arrived to its end.
    EXPECT_EQ(last->getComponent<AllTypes>()->i, 199);
    EXPECT_EQ(last->getComponent<AllTypes>()->awakeCount, 1);
}

TEST_F(ContentTest, TheStateDumpCoversTheLoadedScenes) {
    Object* board = engine.scenes().activeScene().createObject("Board");
    auto* all = board->addComponent<AllTypes>();
    all->target = board->createChild("Cell");
    all->i = 42;
    Object* keeper = engine.scenes().activeScene().createObject("Keeper");
    // Keeper leaves the active scene for one of its own, which is why the dump holds two scenes
    // and the active one lists only Board.
    engine.scenes().dontDestroyOnLoad(*keeper);

    const Json dump = dumpLoadedScenes();
    ASSERT_EQ(dump["scenes"].size(), 2u);
    const Json& active = dump["scenes"][0]["objects"];
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]["components"][0]["i"], 42);
    // The reference is written as a path from the scene root, not from the component's object. The
    // extra parentheses stop the macro from splitting the braces at their commas.
    EXPECT_EQ(active[0]["components"][0]["target"], (Json{{"ref", "Board/Cell"}}));
    EXPECT_EQ(active[0]["children"][0]["name"], "Cell");
    EXPECT_EQ(dump["scenes"][1]["objects"][0]["name"], "Keeper");
}

TEST_F(ContentTest, TheFieldReferenceListsEveryClassWithTypesAndDefaults) {
    const std::string doc = fieldReference();
    EXPECT_NE(doc.find("### AllTypes (component)"), std::string::npos);
    EXPECT_NE(doc.find("| i | int | `1` | an int |"), std::string::npos);
    // The bar between the enum names is escaped in the document, since a bare one would end the
    // table cell.
    EXPECT_NE(doc.find("| mood | enum(Calm\\|Angry) | `\"Calm\"` |"), std::string::npos);
    EXPECT_NE(doc.find("### TestConfig (record)"), std::string::npos);
    EXPECT_NE(doc.find("| count | int | `3` | how many |"), std::string::npos);
    EXPECT_NE(doc.find("### Marker (component)\n\nNo authored fields."), std::string::npos);
}

}  // namespace
}  // namespace engine::test
