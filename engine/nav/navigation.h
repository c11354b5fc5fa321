#pragma once
// The navigation module: the mesh, its query object and the crowd. See nav.h.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/engine.h"

class dtCrowd;
struct dtCrowdAgent;
class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavAgent;
class Transform;

struct NavigationDef {
    // Mesh resolution and the agent the mesh is carved for.
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;  // degrees
    // Crowd capacity at first (it doubles whenever an agent finds it full)
    // and the largest agent radius it serves.
    int maxAgents = 2500;
    float maxAgentRadius = 1.f;
    // Avoidance effort per agent by how many neighbours it is closing in on;
    // off gives every agent the full-quality setting.
    bool adaptiveAvoidance = true;
};

struct NavBuildResult {
    bool built = false;
    int surfaces = 0;
    int obstacles = 0;
    int polygons = 0;
};

class Navigation final : public Module {
public:
    explicit Navigation(const NavigationDef& def = {});
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // The engine's navigation, or nullptr when the program runs without one.
    static Navigation* current();

    // Builds the mesh from the active NavSurface and NavObstacle components
    // of the loaded scenes and puts every enabled agent on it. Without any
    // surface, or when the build fails, there is no mesh and agents wait.
    NavBuildResult buildNavMesh();
    bool hasNavMesh() const { return mesh_ != nullptr; }

    // The nearest point on the mesh within `reach` (horizontal) of `point`.
    std::optional<glm::vec3> nearestPoint(const glm::vec3& point, float reach = 2.f) const;

    int agentCount() const { return static_cast<int>(agents_.size()); }
    // Agents the crowd has room for now.
    int crowdCapacity() const { return crowdCapacity_; }

    void frameUpdate() override;
    // Steps the crowd by `dt` seconds and moves the agents' objects; the
    // frame update does this with the frame's time.
    void updateCrowd(float dt);

private:
    friend class NavAgent;

    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    void place(NavAgent& agent);
    void unplace(NavAgent& agent);
    // An agent in the crowd moved to where its object now stands, in the
    // slot it has.
    void relocate(NavAgent& agent);
    void applyRadius(NavAgent& agent);
    void requestMove(NavAgent& agent);
    void halt(NavAgent& agent);
    // The walks of a crowd update, in their order.
    void followMovesByHand();
    void chooseAvoidance();
    void moveObjects(float dt);
    void freeMesh();
    bool makeCrowd(int capacity);
    bool growCrowd();

    // What the per-frame walks read of an agent, kept densely in step with
    // agents_ (the same index) so that a walk over thousands of agents
    // streams through one array and reaches into each object only where
    // something changed.
    struct AgentState {
        Transform* transform;
        glm::vec3 written{0.f};  // the position last given to the object
        std::uint32_t seenVersion = 0;
        int crowdIndex = -1;
    };
    AgentState& state(const NavAgent& agent);
    const AgentState& state(const NavAgent& agent) const;
    static void prefetchMoveFields(const dtCrowdAgent& ag, const NavAgent& agent, const AgentState& state);

    NavigationDef def_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::vector<NavAgent*> agents_;
    std::vector<AgentState> states_;  // states_[i] is agents_[i]'s
    int crowdCapacity_;
    std::vector<int> freeSlots_;  // the crowd's free slots, a min-heap
    std::size_t frame_ = 0;
};

}  // namespace engine
