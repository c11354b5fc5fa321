// Navigation: building the mesh from surfaces and obstacles, agents walking
// around an obstacle, stopping, avoiding each other, warping and waiting.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/nav.h"

namespace engine {
namespace {

// Lays out small fields, builds a navigation mesh over them and steps the engine in frames of 1/30
// s to see where agents end up. Surfaces and obstacles must be in the scene before `buildNavMesh`
// is called, while an agent may come earlier and wait for the mesh. An agent keeps its destination
// through stopping, switching off and being moved by hand, and the tests lean on this by setting
// it once and checking arrival later. Arrival checks depend on the time allowed, so a change to
// default speed or field size can fail them.
class NavTest : public ::testing::Test {
protected:
    // The engine owns the module; `nav` is a borrowed pointer that stays valid as long as the
    // fixture's engine.
    NavTest() { nav = engine.addModule(std::make_unique<Navigation>()); }

    // A 20 x 40 field with its top at y = 0 and a wall across the middle.
    void makeField(bool withWall = true) {
        // Positions are centres: a box 1 high at y = -0.5 has its top at 0. The ground spans x
        // from -10 to 10 and z from -20 to 20. The wall spans x from -6 to 6 and z from -1 to 1,
        // which leaves a gap 4 wide at either end.
        Object* ground = scene().createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        auto* surface = ground->addComponent<NavSurface>();
        surface->size = {20, 1, 40};
        if (!withWall) return;
        Object* wall = scene().createObject("Wall");
        wall->transform().setPosition({0, 1, 0});
        wall->addComponent<NavObstacle>()->size = {12, 2, 2};
    }
    NavAgent* makeAgent(glm::vec3 at, const std::string& name = "Agent") {
        Object* o = scene().createObject(name);
        o->transform().setPosition(at);
        return o->addComponent<NavAgent>();
    }
    Scene& scene() { return engine.scenes().activeScene(); }
    // The check runs after each frame, so it sees the positions that frame produced. Whatever it
    // changes takes effect in the next one. One second is about 30 frames.
    template <class Check>
    void runSeconds(float seconds, Check&& eachFrame) {
        for (float t = 0; t < seconds; t += 1.f / 30.f) {
            engine.runFrame(1.f / 30.f);
            eachFrame();
        }
    }
    void runSeconds(float seconds) {
        runSeconds(seconds, [] {});
    }

    Engine engine;
    Navigation* nav = nullptr;
};

// The limits are half the wall's size in `makeField`, 12 / 2 and 2 / 2, and must change with it.
// This tests an agent's centre and ignores height.
bool insideWall(glm::vec3 p) { return std::abs(p.x) < 6.f && std::abs(p.z) < 1.f; }

TEST_F(NavTest, BuildCutsObstaclesOutOfTheWalkableGround) {
    makeField();
    const NavBuildResult result = nav->buildNavMesh();
    EXPECT_TRUE(result.built);
    EXPECT_EQ(result.surfaces, 1);
    EXPECT_EQ(result.obstacles, 1);
    EXPECT_GT(result.polygons, 0);

    const auto open = nav->nearestPoint({3, 0, 10});
    ASSERT_TRUE(open);
    EXPECT_NEAR(open->x, 3.f, 0.1f);
    EXPECT_NEAR(open->y, 0.f, 0.25f);
    // The wall's faces are 1 away from its middle and the clearance adds to that, so no mesh lies
    // within a reach of 1.
    EXPECT_FALSE(nav->nearestPoint({0, 0, 0}, 1.f));  // inside the wall
    // The agents' clearance keeps the mesh off the field's border.
    const auto edge = nav->nearestPoint({9.9f, 0, 10});
    ASSERT_TRUE(edge);
    // The field ends at x = 10, so a point below 9.6 means the mesh keeps more than 0.4 away from
    // the border.
    EXPECT_LT(edge->x, 9.6f);
}

TEST_F(NavTest, BuildWithoutSurfacesLeavesNoMeshAndAgentsWait) {
    NavAgent* agent = makeAgent({0, 0, 0});
    EXPECT_FALSE(nav->buildNavMesh().built);
    EXPECT_FALSE(nav->hasNavMesh());
    EXPECT_FALSE(agent->isOnNavMesh());
    agent->setDestination({0, 0, 5});
    // Without a mesh there is no path to measure, so the distance is infinite and not 0, which
    // would look like arrival.
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    runSeconds(0.2f);
    EXPECT_EQ(agent->transform().position(), glm::vec3(0, 0, 0));
    // Building later puts the waiting agent on the mesh and sends it off.
    makeField(false);
    EXPECT_TRUE(nav->buildNavMesh().built);
    // No frame has run since the build, so the build itself must place the waiting agent. The
    // destination set before there was a mesh is then used without being set again.
    EXPECT_TRUE(agent->isOnNavMesh());
    runSeconds(4.f);
    EXPECT_TRUE(agent->hasArrived());
}

// The straight ways at x = -2 and x = 2 both run into the wall, so each agent has to go round an
// end of it.
TEST_F(NavTest, AgentsWalkAroundTheObstacleAndArrive) {
    makeField();
    nav->buildNavMesh();
    NavAgent* a = makeAgent({-2, 0, -15}, "A");
    NavAgent* b = makeAgent({2, 0, 15}, "B");
    b->setStoppingDistance(1.f);
    a->setSpeed(5.f);
    a->setDestination({-2, 0, 15});
    b->setDestination({2, 0, -15});
    // This is asked before any frame has run. The straight line is 30 long and the way round is
    // longer.
    EXPECT_GT(a->remainingDistance(), 29.f);
    bool crossedWall = false;
    // The flag gathers over all frames, since an agent that cut through the wall would be clear of
    // it again by the end.
    runSeconds(20.f,
               [&] { crossedWall |= insideWall(a->transform().position()) || insideWall(b->transform().position()); });
    EXPECT_FALSE(crossedWall);
    for (NavAgent* agent : {a, b}) {
        SCOPED_TRACE(agent->object().name());
        EXPECT_TRUE(agent->hasArrived());
        EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance() + 0.15f);
        EXPECT_NEAR(agent->transform().position().y, 0.f, 0.25f);
    }
    EXPECT_NEAR(a->transform().position().z, 15.f, 0.2f);
    // B heads for z = -15 but stops 1 short of it, at -14.
    EXPECT_NEAR(b->transform().position().z, -14.f, 0.3f);
    // Walking towards -z turned B around.
    EXPECT_LT(b->transform().forward().z, -0.5f);
}

TEST_F(NavTest, StoppedAgentsHoldTheirGroundAndResume) {
    makeField(false);
    nav->buildNavMesh();
    NavAgent* agent = makeAgent({0, 0, -10});
    agent->setDestination({0, 0, 10});
    runSeconds(1.f);
    agent->setStopped(true);
    // One frame passes before the position is noted, because the comparison after the next second
    // is exact.
    engine.runFrame(1.f / 30.f);
    const glm::vec3 held = agent->transform().position();
    // The agent must have covered over 1 m first, or standing still afterwards would prove
    // nothing.
    EXPECT_GT(held.z, -9.f);
    runSeconds(1.f);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_FALSE(agent->hasArrived());
    EXPECT_EQ(glm::length(agent->velocity()), 0.f);
    // The destination is not set again: stopping must keep it.
    agent->setStopped(false);
    runSeconds(8.f);
    EXPECT_TRUE(agent->hasArrived());
    EXPECT_NEAR(agent->transform().position().z, 10.f, 0.2f);
}

TEST_F(NavTest, DestinationsRenewedNearbyKeepThePath) {
    makeField(false);
    nav->buildNavMesh();
    NavAgent* agent = makeAgent({0, 0, -10});
    agent->setDestination({0, 0, 10});
    // The shift is 0.1 on both x and z, about 0.14 in all, so the old destination stays. The next
    // one is 5 away and replaces it.
    agent->setDestination({0.1f, 0, 10.1f});  // within the repath distance
    EXPECT_EQ(agent->destination(), glm::vec3(0, 0, 10));
    agent->setDestination({5, 0, 10});
    EXPECT_EQ(agent->destination(), glm::vec3(5, 0, 10));
    runSeconds(8.f);
    EXPECT_TRUE(agent->hasArrived());
    // Once arrived, even a nearby destination is a new errand.
    agent->setDestination({5, 0, 9.9f});
    // The shift of 0.1 is smaller than the one ignored above, but the agent has arrived. The new
    // errand must clear the arrival at once, before a frame runs.
    EXPECT_FALSE(agent->hasArrived());
}

TEST_F(NavTest, AgentsMakeRoomForEachOther) {
    makeField(false);
    nav->buildNavMesh();
    NavAgent* a = makeAgent({0, 0, -8}, "A");
    NavAgent* b = makeAgent({0, 0, 8}, "B");
    // The two swap places along the same line, so they meet head on and one or both must step
    // aside.
    a->setDestination({0, 0, 8});
    b->setDestination({0, 0, -8});
    float closest = 100.f;
    runSeconds(10.f, [&] {
        closest = std::min(closest, glm::distance(a->transform().position(), b->transform().position()));
    });
    EXPECT_GT(closest, 0.8f);  // two radii of 0.5, with a little overlap allowed
    EXPECT_TRUE(a->hasArrived());
    EXPECT_TRUE(b->hasArrived());
}

TEST_F(NavTest, TurningAWalkingAgentsObjectDoesNotHoldItBack) {
    makeField(false);
    nav->buildNavMesh();
    NavAgent* agent = makeAgent({0, 0, -10});
    agent->setSpeed(4.f);
    agent->setDestination({0, 0, 10});
    float yaw = 0.f;
    // The object turns 5 degrees after each frame while its position is left alone. Such a change
    // must not be taken for a move by hand.
    runSeconds(2.f, [&] { agent->transform().setEulerAngles({0.f, yaw += 5.f, 0.f}); });
    // Two seconds at speed 4 make 8 m; asking for 6 leaves room for getting up to speed.
    EXPECT_GT(agent->transform().position().z, -10.f + 6.f) << "walked at its speed while turned every frame";
}

TEST_F(NavTest, SwitchingOffMovingByHandAndDestroyingAgents) {
    makeField(false);
    nav->buildNavMesh();
    NavAgent* agent = makeAgent({0, 0, -10});
    NavAgent* other = makeAgent({3, 0, -10});
    EXPECT_EQ(nav->agentCount(), 2);
    agent->setEnabled(false);
    // The count drops as soon as the agent is switched off, without waiting for a frame.
    EXPECT_EQ(nav->agentCount(), 1);
    EXPECT_FALSE(agent->isOnNavMesh());
    // A destination given while switched off moves nothing yet but is remembered: after the warp
    // below the agent walks to it unasked.
    agent->setDestination({0, 0, 0});
    runSeconds(0.5f);
    EXPECT_EQ(agent->transform().position(), glm::vec3(0, 0, -10));

    agent->setEnabled(true);
    agent->transform().setPosition({-5, 0, 5});  // a warp, not a walk
    engine.runFrame(1.f / 30.f);
    EXPECT_LT(glm::distance(agent->transform().position(), glm::vec3(-5, 0, 5)), 0.5f);
    runSeconds(4.f);
    EXPECT_TRUE(agent->hasArrived());

    engine.destroy(&other->object());
    // Destroying the object takes its agent off the count at once, before the next frame.
    EXPECT_EQ(nav->agentCount(), 1);
    // Off the mesh: the agent waits and says so.
    agent->transform().setPosition({50, 0, 0});
    engine.runFrame(1.f / 30.f);
    EXPECT_FALSE(agent->isOnNavMesh());
    // The ground ends at x = 10. An agent 40 beyond it must stay where it was put and not be
    // pulled back onto the mesh.
    EXPECT_EQ(agent->transform().position(), glm::vec3(50, 0, 0));
}

TEST_F(NavTest, APushedWalkerWalksOnFromWhereItLands) {
    makeField(false);
    nav->buildNavMesh();
    NavAgent* agent = makeAgent({0, 0, -15});
    agent->setDestination({0, 0, 15});
    runSeconds(1.f);
    const glm::vec3 before = agent->transform().position();
    ASSERT_GT(before.z, -14.f) << "walking";
    agent->transform().setPosition(before + glm::vec3(2, 0, -1));  // a blast's push
    engine.runFrame(1.f / 30.f);
    EXPECT_TRUE(agent->isOnNavMesh());
    // The push is about 2.2 long, so a tolerance of 0.5 tells an agent that stays where it landed
    // from one snapped back to its old path.
    EXPECT_LT(glm::distance(agent->transform().position(), before + glm::vec3(2, 0, -1)), 0.5f);
    EXPECT_FALSE(agent->hasArrived());
    runSeconds(12.f);
    EXPECT_TRUE(agent->hasArrived()) << "the destination survives the push";
    EXPECT_LT(glm::distance(agent->transform().position(), glm::vec3(0, 0, 15)), 0.5f);
}

// Agents leaving the list from its middle, one pushed by hand, one coming
// back: each of the others still walks its own lane to its own destination.
TEST_F(NavTest, AgentsLeavingFromTheMiddleLeaveTheOthersOnTheirOwnWays) {
    makeField(false);
    nav->buildNavMesh();
    std::vector<NavAgent*> agents;
    // Lanes lie 3 apart from x = -7.5 to 7.5, all inside the field's half width of 10.
    auto lane = [](std::size_t i) { return -7.5f + 3.f * static_cast<float>(i); };
    for (std::size_t i = 0; i < 6; ++i) {
        agents.push_back(makeAgent({lane(i), 0, -15}));
        agents.back()->setDestination({lane(i), 0, 15});
    }
    runSeconds(1.f);
    agents[1]->setEnabled(false);
    const glm::vec3 parked = agents[1]->transform().position();
    engine.destroy(&agents[3]->object());
    engine.runFrame(1.f / 30.f);
    ASSERT_EQ(nav->agentCount(), 4);
    // Agent 1 is switched off and agent 3 destroyed. The pointer to agent 3 is still in the vector
    // and must not be used after this point.
    const std::vector<std::size_t> walking{0, 2, 4, 5};
    agents[5]->transform().setPosition(agents[5]->transform().position() + glm::vec3(-1, 0, 0));
    runSeconds(12.f, [&] {
        // The limit of 1.2 lets agent 5 be pushed 1 sideways, yet catches an agent that took over
        // a neighbour's lane 3 away. A failed assertion leaves only this check, so later frames
        // still run.
        for (std::size_t i : walking)
            ASSERT_LT(std::abs(agents[i]->transform().position().x - lane(i)), 1.2f) << "agent " << i;
    });
    for (std::size_t i : walking) {
        EXPECT_TRUE(agents[i]->hasArrived()) << "agent " << i;
        EXPECT_LT(glm::distance(agents[i]->transform().position(), glm::vec3(lane(i), 0, 15)), 0.5f) << "agent " << i;
    }
    EXPECT_EQ(agents[1]->transform().position(), parked);
    agents[1]->setEnabled(true);
    // Switched on again, agent 1 sets off for the destination it was given at the start.
    runSeconds(12.f);
    EXPECT_TRUE(agents[1]->hasArrived());
    EXPECT_LT(glm::distance(agents[1]->transform().position(), glm::vec3(lane(1), 0, 15)), 0.5f);
}

// An army larger than the crowd was made for: the crowd doubles, and the
// agents already walking go on walking to where they were going.
TEST(NavCrowdTest, AFullCrowdGrowsAndKeepsEveryAgentWalking) {
    Engine engine;
    NavigationDef def;
    // Room for two makes the third agent overflow the crowd. Doubling gives 4 and the fifth agent
    // makes it 8.
    def.maxAgents = 2;
    Navigation* nav = engine.addModule(std::make_unique<Navigation>(def));
    Object* ground = engine.scenes().activeScene().createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<NavSurface>()->size = {20, 1, 40};
    nav->buildNavMesh();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 5; ++i) {
        Object* o = engine.scenes().activeScene().createObject("Agent");
        o->transform().setPosition({-6.f + 3.f * static_cast<float>(i), 0, -15});
        agents.push_back(o->addComponent<NavAgent>());
        agents.back()->setDestination({-6.f + 3.f * static_cast<float>(i), 0, 15});
        // A frame after each new agent has the earlier ones already walking when the crowd grows.
        engine.runFrame(1.f / 30.f);
    }
    EXPECT_GE(nav->crowdCapacity(), 5);
    // This is 12 seconds for a straight way of 30 m.
    for (int frame = 0; frame < 12 * 30; ++frame) engine.runFrame(1.f / 30.f);
    for (NavAgent* agent : agents) {
        EXPECT_TRUE(agent->isOnNavMesh());
        EXPECT_TRUE(agent->hasArrived()) << agent->transform().position().z;
    }
}

}  // namespace
}  // namespace engine
