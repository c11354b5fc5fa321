// Target search: every answer of the finder equals a plain walk of the
// participant lists in their order, for short lists and for long ones that
// the finder answers from its grid, with participants moving, dying and
// leaving the lists between and within frames.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/battle/target_finder.h"

namespace game {
namespace {

// A participant that only has a position: its aiming point is a child, set
// off sideways on some so that turning the body moves the aiming point.
class FakeParticipant : public ITargettable {
    ENGINE_REFLECTED(FakeParticipant)
public:
    static void describe(engine::Fields<FakeParticipant>&) {}
    static inline int transformReads = 0;

    engine::Transform* aim = nullptr;
    engine::Handle<engine::Object> aimObject;

    // Falls back to the body once the aiming point's object is gone, as the
    // battle's participants do.
    engine::Transform& Aim() { return aimObject ? *aim : transform(); }
    engine::Transform& GetTransform() override {
        ++transformReads;
        return Aim();
    }
    engine::Transform& GetShootTargetPoint() override { return Aim(); }
    bool IsDead() const override { return false; }
    void RequestState(const StateRequest&) override {}
    void Tick() override {}
    void LateTick() override {}
    void GetDamage(float, glm::vec3, bool) override {}
    void SetFreeze(float) override {}
    IDamagable* DamageReceiver() override { return nullptr; }
    bool IsAggrable() const override { return false; }
    int GetHealthAmount() const override { return 1; }
    bool IsBoss() const override { return false; }
    void TriggerMovement() override {}
    void SetAttacked() override {}
};
ENGINE_REGISTER(FakeParticipant)

// Runs a function in the update of an engine frame, where the battle asks.
class FrameHook : public engine::Component {
    ENGINE_REFLECTED(FrameHook)
public:
    static void describe(engine::Fields<FrameHook>&) {}
    std::function<void()> onUpdate;

protected:
    void update() override {
        if (onUpdate) onUpdate();
    }
};
ENGINE_REGISTER(FrameHook)

// The list walk the finder's answers must equal.
float PlanarSq(glm::vec3 a, glm::vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
glm::vec3 AimOf(ITargettable& t) { return static_cast<FakeParticipant&>(t).Aim().position(); }

bool WalkAny(const TargettableList& list, glm::vec3 p, float radius) {
    for (const auto& h : list)
        if (ITargettable* t = h.get(); t && PlanarSq(p, AimOf(*t)) < radius * radius) return true;
    return false;
}
std::vector<ITargettable*> WalkAll(const TargettableList& list, glm::vec3 p, float radius) {
    std::vector<ITargettable*> inside;
    for (const auto& h : list)
        if (ITargettable* t = h.get(); t && PlanarSq(p, AimOf(*t)) < radius * radius) inside.push_back(t);
    return inside;
}
ITargettable* WalkNearest(const TargettableList& list, glm::vec3 p) {
    ITargettable* best = nullptr;
    float bestSq = 0.f;
    for (const auto& h : list) {
        ITargettable* t = h.get();
        if (!t) continue;
        if (const float sq = PlanarSq(p, AimOf(*t)); !best || sq < bestSq) {
            best = t;
            bestSq = sq;
        }
    }
    return best;
}

class TargetFinderTest : public ::testing::Test {
protected:
    TargetFinderTest() { hook = scene().createObject("Hook")->addComponent<FrameHook>(); }

    engine::Scene& scene() { return engine.scenes().activeScene(); }

    FakeParticipant* Spawn(glm::vec3 at, glm::vec3 aimOffset = {0.f, 1.f, 0.f}) {
        engine::Object* body = scene().createObject("Participant");
        body->transform().setPosition(at - aimOffset);
        auto* participant = body->addComponent<FakeParticipant>();
        engine::Object* aim = body->createChild("Aim");
        aim->transform().setLocalPosition(aimOffset);
        participant->aim = &aim->transform();
        participant->aimObject = aim;
        return participant;
    }

    void InFrame(const std::function<void()>& body) {
        hook->onUpdate = body;
        engine.runFrame(1.f / 60.f);
        hook->onUpdate = nullptr;
    }

    // Every question about `team`'s opponents at `p`, against the walk.
    void ExpectSameAnswers(const TargetFinder& finder, TeamIndex team, glm::vec3 p, float radius) {
        const TargettableList& list = team == TeamIndex::Player ? enemies : players;
        EXPECT_EQ(finder.FindEnemyInDetectRadius(p, radius, team), WalkAny(list, p, radius));
        EXPECT_EQ(finder.FindAllUnitsInRadius(radius, p, team), WalkAll(list, p, radius));
        ITargettable* nearest = WalkNearest(list, p);
        EXPECT_EQ(finder.GetNearestEnemyTransform(p, team), nearest);
        const glm::vec3 nearestAt = finder.GetNearestEnemyPosition(p, team);
        if (nearest) EXPECT_EQ(nearestAt, AimOf(*nearest));
        else EXPECT_EQ(nearestAt, glm::vec3(0.f));
    }

    engine::Engine engine;
    FrameHook* hook = nullptr;
    TargettableList players, enemies;
};

// The design's edge cases, each with the opponents alone (a list short
// enough to be walked) and behind a hundred far-off others (answered from the
// grid). Positions are aiming points; the asker is a player at the origin
// unless said otherwise.
struct EdgeCase {
    const char* name;
    std::vector<glm::vec3> opponents;
    glm::vec3 asker;
    float radius;
    std::vector<int> inside;  // indices into `opponents`, in list order
    int nearest;
};

void PrintTo(const EdgeCase& edge, std::ostream* os) { *os << edge.name; }

const EdgeCase kEdgeCases[] = {
    {"exactly on the radius is outside", {{3, 0, 4}, {-5, 0, 0}}, {0, 0, 0}, 5.f, {}, 0},
    {"just inside the radius", {{3, 0, 3.999f}}, {0, 0, 0}, 5.f, {0}, 0},
    {"equal distance: the earlier one is nearest",
     {{9, 0, 9}, {-2, 0, 0}, {0, 0, 2}, {2, 0, 0}},
     {0, 0, 0},
     3.f,
     {1, 2, 3},
     1},
    {"straight above and below are at distance zero", {{4, 0, 4}, {7, 40, 7}, {7, -3, 7}}, {7, 0, 7}, 0.01f, {1, 2}, 1},
    {"range zero finds nobody, not even at the same place", {{1, 0, 1}}, {1, 0, 1}, 0.f, {}, 0},
    {"a negative radius counts by its square", {{0, 0, 2}, {0, 0, 9}}, {0, 0, 0}, -3.f, {0}, 0},
    {"the nearest may lie far outside every radius", {{500, 0, 0}, {-400, 0, 30}}, {0, 0, 0}, 10.f, {}, 1},
    {"cell borders do not hide a neighbour",
     {{5.999f, 0, 0}, {6.001f, 0, 0}, {12, 0, 12}},
     {6, 0, 0},
     0.0015f,
     {0, 1},
     0},
};

class TargetFinderEdgeCaseTest : public TargetFinderTest,
                                 public ::testing::WithParamInterface<std::tuple<EdgeCase, int>> {};

TEST_P(TargetFinderEdgeCaseTest, AnswersAsTheListWalkDoes) {
    const auto& [edge, padding] = GetParam();
    for (int i = 0; i < padding; ++i) enemies.push_back(Spawn({-300.f + i, 0, 5000.f + 7.f * i}));
    std::vector<ITargettable*> opponents;
    for (glm::vec3 at : edge.opponents) {
        opponents.push_back(Spawn(at));
        enemies.push_back(opponents.back());
    }
    players.push_back(Spawn(edge.asker));
    TargetFinder finder;
    finder.Init(players, enemies);
    InFrame([&] {
        std::vector<ITargettable*> inside;
        for (int i : edge.inside) inside.push_back(opponents[static_cast<std::size_t>(i)]);
        EXPECT_EQ(finder.FindEnemyInDetectRadius(edge.asker, edge.radius, TeamIndex::Player), !inside.empty());
        EXPECT_EQ(finder.FindAllUnitsInRadius(edge.radius, edge.asker, TeamIndex::Player), inside);
        EXPECT_EQ(finder.GetNearestEnemyTransform(edge.asker, TeamIndex::Player),
                  opponents[static_cast<std::size_t>(edge.nearest)]);
        // The enemies' question goes to the player list.
        EXPECT_EQ(finder.GetNearestEnemyTransform(edge.opponents[0], TeamIndex::Enemy), players[0].get());
    });
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, TargetFinderEdgeCaseTest,
                         ::testing::Combine(::testing::ValuesIn(kEdgeCases), ::testing::Values(0, 100)),
                         [](const auto& info) {
    std::string name = std::get<0>(info.param).name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + (std::get<1>(info.param) ? "_behind_100" : "_alone");
});

TEST_F(TargetFinderTest, WithoutOpponentsNothingIsFound) {
    players.push_back(Spawn({0, 0, 0}));
    TargetFinder finder;
    finder.Init(players, enemies);
    InFrame([&] {
        EXPECT_FALSE(finder.FindEnemyInDetectRadius({0, 0, 0}, 100.f, TeamIndex::Player));
        EXPECT_TRUE(finder.FindAllUnitsInRadius(100.f, {0, 0, 0}, TeamIndex::Player).empty());
        EXPECT_EQ(finder.GetNearestEnemyTransform({0, 0, 0}, TeamIndex::Player), nullptr);
        EXPECT_EQ(finder.GetNearestEnemyPosition({0, 0, 0}, TeamIndex::Player), glm::vec3(0.f));
    });
}

// A participant killed mid-frame leaves its list inside its Kill, and the
// next question of the same frame must not find it; one that moved a moment
// ago is found where it is now. Both for a walked list and a gridded one.
TEST_F(TargetFinderTest, RemovalAndMovementWithinAFrameAreSeenAtOnce) {
    for (int crowd : {0, 200}) {
        SCOPED_TRACE(crowd);
        enemies.clear();
        TargetFinder finder;
        FakeParticipant* near = Spawn({0, 0, 2});
        FakeParticipant* behind = Spawn({0, 0, 4});
        enemies.push_back(near);
        for (int i = 0; i < crowd; ++i) enemies.push_back(Spawn({-100.f + i, 0, 300.f + i}));
        enemies.push_back(behind);
        finder.Init(players, enemies);
        InFrame([&] {
            EXPECT_EQ(finder.GetNearestEnemyTransform({0, 0, 0}, TeamIndex::Player), near);
            enemies.erase(enemies.begin());
            EXPECT_EQ(finder.GetNearestEnemyTransform({0, 0, 0}, TeamIndex::Player), behind);
            EXPECT_EQ(finder.FindAllUnitsInRadius(3.f, {0, 0, 0}, TeamIndex::Player), std::vector<ITargettable*>{});
            // Turning the body swings an aiming point held off to the side.
            behind->aim->setLocalPosition({1.f, 1.f, 0.f});
            behind->transform().setEulerAngles({0.f, 90.f, 0.f});
            const glm::vec3 aimAt = behind->aim->position();
            EXPECT_GT(PlanarSq(aimAt, {0, 0, 4}), 0.5f);
            EXPECT_TRUE(finder.FindEnemyInDetectRadius({aimAt.x, 0, aimAt.z}, 0.01f, TeamIndex::Player));
            behind->transform().setPosition({50.f, 0.f, -50.f});
            EXPECT_FALSE(finder.FindEnemyInDetectRadius({aimAt.x, 0, aimAt.z}, 3.f, TeamIndex::Player));
            EXPECT_EQ(finder.GetNearestEnemyTransform({49.f, 0, -49.f}, TeamIndex::Player), behind);
        });
    }
}

// Questions asked while nothing moves or leaves do not read the positions
// again: a crowd's frame of questions costs one pass over each list, not one
// per question.
TEST_F(TargetFinderTest, AFrameOfQuestionsReadsEachPositionOnce) {
    for (int i = 0; i < 500; ++i) enemies.push_back(Spawn({static_cast<float>(i % 25), 0, static_cast<float>(i / 25)}));
    TargetFinder finder;
    finder.Init(players, enemies);
    InFrame([&] {
        FakeParticipant::transformReads = 0;
        for (int q = 0; q < 200; ++q) {
            const glm::vec3 p{static_cast<float>(q % 30), 0, static_cast<float>(q % 23)};
            finder.FindEnemyInDetectRadius(p, 3.f, TeamIndex::Player);
            finder.GetNearestEnemyTransform(p, TeamIndex::Player);
            finder.FindAllUnitsInRadius(2.f, p, TeamIndex::Player);
        }
        EXPECT_LE(FakeParticipant::transformReads, 500);
    });
}

// From frame to frame the finder asks only for the aiming points that are
// gone and reads only those that moved; still every answer is the walk's,
// with participants moved, killed, stripped of their aiming point or taken
// off the list between frames.
TEST_F(TargetFinderTest, ANewFrameReadsOnlyWhatMayHaveChanged) {
    std::vector<FakeParticipant*> crowd;
    for (int i = 0; i < 300; ++i) {
        crowd.push_back(Spawn({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)}, {0.7f, 1.f, 0.f}));
        enemies.push_back(crowd.back());
    }
    TargetFinder finder;
    finder.Init(players, enemies);
    const glm::vec3 probes[] = {{0, 0, 0}, {5.3f, 0, 2.f}, {-2.f, 0, 9.f}, {19.7f, 0, 14.f}, {40.f, 0, 40.f}};
    auto frameOfQuestions = [&](int expectedReads) {
        InFrame([&] {
            FakeParticipant::transformReads = 0;
            finder.FindEnemyInDetectRadius({0, 0, 0}, 1.f, TeamIndex::Player);
            EXPECT_EQ(FakeParticipant::transformReads, expectedReads);
            for (const glm::vec3& p : probes)
                for (float radius : {0.5f, 1.f, 3.f}) ExpectSameAnswers(finder, TeamIndex::Player, p, radius);
        });
    };
    frameOfQuestions(300);
    frameOfQuestions(0);  // nothing moved or went

    crowd[3]->transform().translate({0.f, 0.f, 0.6f});
    crowd[40]->transform().setPosition({5.f, 0.f, 2.f});
    crowd[41]->transform().setEulerAngles({0.f, 90.f, 0.f});  // swings its aiming point
    engine.destroy(&crowd[7]->aim->object());                 // from now on aimed at its body
    engine.destroy(&crowd[8]->object());                      // dead, still listed
    enemies.erase(enemies.begin() + 100);
    frameOfQuestions(1);
    frameOfQuestions(0);
}

// Random battles: both sides of random sizes on a long field, positions on a
// lattice (so boundaries and equal distances are common) or anywhere, some
// stacked at one spot or above one another; between frames most move, some
// die without leaving their list; within frames questions mix with removals
// from the lists and movement. Every answer is compared with the walk.
TEST_F(TargetFinderTest, RandomBattlesAnswerAsTheListWalkDoes) {
    const int sizes[] = {0, 1, 4, 5, 7, 26, 90, 400};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        auto chance = [&](float p) { return uniform(0.f, 1.f) < p; };
        auto lattice = [&](int half) { return static_cast<float>(pick(2 * half + 1) - half); };

        TargettableList sides[2];
        std::vector<FakeParticipant*> everyone;  // the living
        auto somewhere = [&]() -> glm::vec3 {
            if (!everyone.empty() && chance(0.1f)) {  // on top of, above or below someone
                const glm::vec3 at =
                    everyone[static_cast<std::size_t>(pick(static_cast<int>(everyone.size())))]->aim->position();
                return {at.x, at.y + lattice(5), at.z};
            }
            if (chance(0.6f)) return {lattice(15), lattice(3), lattice(60)};
            return {uniform(-15.f, 15.f), uniform(-1.f, 1.f), uniform(-60.f, 60.f)};
        };
        for (TargettableList& side : sides) {
            const int count = sizes[pick(static_cast<int>(std::size(sizes)))];
            for (int i = 0; i < count; ++i) {
                const glm::vec3 offset = chance(0.5f) ? glm::vec3(0.f, 1.f, 0.f) : glm::vec3(0.7f, 1.f, 0.f);
                everyone.push_back(Spawn(somewhere(), offset));
                side.push_back(everyone.back());
            }
        }
        players = sides[0];
        enemies = sides[1];
        TargetFinder finder;
        finder.Init(players, enemies);

        auto anyLiving = [&] { return everyone.begin() + pick(static_cast<int>(everyone.size())); };
        auto move = [&](FakeParticipant& p) {
            switch (pick(4)) {
                case 0: p.transform().translate({uniform(-1.f, 1.f), 0.f, uniform(-1.f, 1.f)}); break;
                case 1: p.transform().setPosition(somewhere() - glm::vec3(0.f, 1.f, 0.f)); break;
                case 2: p.transform().setEulerAngles({0.f, lattice(180), 0.f}); break;
                default: p.transform().translate({0.f, lattice(4), 0.f}); break;  // height only
            }
        };
        auto radius = [&]() -> float {
            switch (pick(6)) {
                case 0: return 0.f;
                case 1: return uniform(0.f, 4.f);
                case 2: return uniform(4.f, 40.f);
                case 3: return 5.f * static_cast<float>(pick(4));  // 3-4-5 boundaries on the lattice
                case 4: return lattice(12);
                default: return chance(0.1f) ? std::numeric_limits<float>::infinity() : uniform(0.f, 150.f);
            }
        };

        for (int frame = 0; frame < 12; ++frame) {
            for (FakeParticipant* p : everyone)
                if (chance(0.7f)) move(*p);
            // Gone at once outside a frame; it stays in its list, dead.
            for (int deaths = pick(3); deaths > 0 && !everyone.empty(); --deaths) {
                const auto victim = anyLiving();
                engine.destroy(&(*victim)->object());
                everyone.erase(victim);
            }

            InFrame([&] {
                for (int q = 0; q < 60; ++q) {
                    SCOPED_TRACE(::testing::Message() << "seed " << seed << " frame " << frame << " question " << q);
                    const int roll = pick(10);
                    if (roll == 0) {
                        TargettableList& side = chance(0.5f) ? players : enemies;
                        if (!side.empty()) side.erase(side.begin() + pick(static_cast<int>(side.size())));
                    } else if (roll == 1) {
                        if (!everyone.empty()) move(**anyLiving());
                    } else {
                        const TeamIndex team = chance(0.5f) ? TeamIndex::Player : TeamIndex::Enemy;
                        glm::vec3 from = somewhere();
                        if (chance(0.3f)) from = glm::vec3(lattice(15), 0.f, lattice(60));
                        ExpectSameAnswers(finder, team, from, radius());
                    }
                }
            });
            if (HasFailure()) return;
        }
        for (FakeParticipant* p : everyone) engine.destroy(&p->object());
        engine.flushDestroyed();
    }
}

}  // namespace
}  // namespace game
