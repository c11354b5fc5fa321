// Transforms: world poses cached until something above moves, and moves
// reaching every descendant whichever of them were read in between.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

// A root with two children, the first with a child of its own, each a unit
// along +z from its parent.
struct Family {
    explicit Family(Scene& scene) {
        root = scene.createObject("root");
        a = root->createChild("a");
        a1 = a->createChild("a1");
        b = root->createChild("b");
        for (Object* o : {a, a1, b}) o->transform().setLocalPosition({0, 0, 1});
    }
    Object* root;
    Object* a;
    Object* a1;
    Object* b;
};

// Between two moves of the root, after every world pose was read, any
// pattern of reads: every descendant then shows the second move, and every
// one read in between announces it in its pose version.
TEST(TransformTest, MovesReachEveryDescendantWhateverWasReadBetween) {
    struct Case {
        const char* name;
        std::vector<std::string> reads;  // between the moves, in order
    };
    const Case cases[] = {
        {"nothing read", {}},
        {"the root only", {"root"}},
        {"a grandchild, cleaning its line", {"a1"}},
        {"one child", {"b"}},
        {"a child above an unread grandchild", {"a"}},
        {"all, deepest first", {"a1", "b", "a", "root"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Family f(engine.scenes().activeScene());
        const std::map<std::string, Object*> members{{"root", f.root}, {"a", f.a}, {"a1", f.a1}, {"b", f.b}};
        for (int round = 1; round <= 3; ++round) {
            for (const auto& [name, o] : members) (void)o->transform().position();
            f.root->transform().setPosition({static_cast<float>(round), 0, 0});
            std::vector<std::uint32_t> versions;
            for (const std::string& name : c.reads) {
                (void)members.at(name)->transform().position();
                versions.push_back(members.at(name)->transform().poseVersion());
            }
            const glm::vec3 at{static_cast<float>(round), 5, 0};
            f.root->transform().setPosition(at);
            for (std::size_t i = 0; i < c.reads.size(); ++i)
                EXPECT_NE(members.at(c.reads[i])->transform().poseVersion(), versions[i])
                    << c.reads[i] << " round " << round;
            EXPECT_EQ(f.a->transform().position(), at + glm::vec3(0, 0, 1)) << "round " << round;
            EXPECT_EQ(f.b->transform().position(), at + glm::vec3(0, 0, 1)) << "round " << round;
            EXPECT_EQ(f.a1->transform().position(), at + glm::vec3(0, 0, 2)) << "round " << round;
        }
    }
}

// A child joining a parent whose children are all waiting for their world
// pose, then read, still follows the parent's next move.
TEST(TransformTest, AChildJoiningAndReadFollowsTheNextMove) {
    Engine engine;
    Scene& scene = engine.scenes().activeScene();
    Family f(scene);
    f.root->transform().setPosition({1, 0, 0});  // every child dirty
    Object* joiner = scene.createObject("joiner");
    joiner->transform().setPosition({0, 2, 0});
    for (bool keepWorldPose : {true, false}) {
        SCOPED_TRACE(keepWorldPose ? "keeping its world pose" : "taking its local pose");
        joiner->setParent(f.root, keepWorldPose);
        const glm::vec3 local = joiner->transform().localPosition();
        (void)joiner->transform().position();
        f.root->transform().setPosition({5, 0, 0});
        EXPECT_EQ(joiner->transform().position(), glm::vec3(5, 0, 0) + local);
        joiner->setParent(nullptr);
        f.root->transform().setPosition({1, 0, 0});
    }
}

// A child read since its parent's last move, whose place among its siblings
// then changes, still follows the parent's next move and announces it.
TEST(TransformTest, AReadChildFollowsTheNextMoveAfterItsSiblingsChange) {
    struct Case {
        const char* name;
        Object* Family::*read;
        void (*change)(Family&);
    };
    const Case cases[] = {
        {"moved to the front", &Family::b, [](Family& f) { f.b->setSiblingIndex(0); }},
        {"the sibling before it leaving", &Family::b, [](Family& f) { f.a->setParent(nullptr); }},
        {"the sibling after it leaving", &Family::a, [](Family& f) { f.b->setParent(nullptr); }},
        {"a sibling joining before it", &Family::a, [](Family& f) { f.root->createChild("c")->setSiblingIndex(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Family f(engine.scenes().activeScene());
        Object* read = f.*c.read;
        for (Object* o : {f.root, f.a, f.a1, f.b}) (void)o->transform().position();
        f.root->transform().setPosition({1, 0, 0});  // every child dirty
        (void)read->transform().position();
        c.change(f);
        const std::uint32_t version = read->transform().poseVersion();
        f.root->transform().setPosition({7, 0, 0});
        EXPECT_NE(read->transform().poseVersion(), version);
        EXPECT_EQ(read->transform().position(), glm::vec3(7, 0, 1));
    }
}

}  // namespace
}  // namespace engine
