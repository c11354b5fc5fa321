#include "engine/nav/navigation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"

namespace engine {

namespace {

constexpr int kQueryNodes = 2048;
// How far, in agent radii, an agent looks for neighbours and walls. The
// neighbour search is the crowd's dearest step after path corners; this
// range still reaches about the six nearest mates in a marching block.
constexpr float kQueryRangeRadii = 3.5f;
constexpr float kArrivalTolerance = 0.1f;
// Half extents of the box searched for the mesh under an agent or a target.
constexpr float kSearchHalfHeight = 4.f;
// A pose change that leaves the object within a millimetre of where its
// agent put it (rounding through a parent's transform) is no move by hand.
constexpr float kUnmovedDistanceSq = 1e-6f;

// Avoidance levels by how many neighbours an agent is closing in on: mates
// marching alongside need no velocity sampling (separation keeps them
// apart), nor does an agent that stands; a head-on crowd needs more. The
// high level is the full-quality setting every agent gets when adaptive
// avoidance is off.
enum AvoidanceLevel : unsigned char { kNoAvoidance, kLowAvoidance, kMediumAvoidance, kHighAvoidance };
constexpr float kClosingSpeed = 0.2f;  // units per second

// `agents` is the crowd's array of agents, in slot order.
AvoidanceLevel levelFor(const dtCrowdAgent* agents, const dtCrowdAgent& ag) {
    if (ag.dvel[0] * ag.dvel[0] + ag.dvel[2] * ag.dvel[2] < 1e-4f) return kNoAvoidance;
    int closing = 0;
    for (int i = 0; i < ag.nneis; ++i) {
        const dtCrowdAgent* other = &agents[ag.neis[i].idx];
        const float dx = other->npos[0] - ag.npos[0], dz = other->npos[2] - ag.npos[2];
        const float vx = other->vel[0] - ag.dvel[0], vz = other->vel[2] - ag.dvel[2];
        // Closing speed along the line between the two.
        if (dx * vx + dz * vz < -kClosingSpeed * std::sqrt(ag.neis[i].dist)) ++closing;
    }
    if (closing == 0) return kNoAvoidance;
    return closing <= 3 ? kLowAvoidance : kMediumAvoidance;
}

// Shortcutting the corridor by a ray cast runs for each agent on every
// eighth frame only, staggered over the agents.
constexpr unsigned char kBaseFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
constexpr int kVisibilityPeriod = 8;

void setAvoidanceParams(dtCrowd& crowd) {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    crowd.setObstacleAvoidanceParams(kLowAvoidance - 1, &p);
    p.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(kMediumAvoidance - 1, &p);
    p.adaptiveDivs = 7;
    p.adaptiveDepth = 3;
    crowd.setObstacleAvoidanceParams(kHighAvoidance - 1, &p);
}

// The agent's room and the ranges that scale with it.
void setAgentRadius(dtCrowdAgentParams& params, float radius) {
    params.radius = radius;
    params.collisionQueryRange = radius * kQueryRangeRadii;
    params.pathOptimizationRange = radius * 30.f;
}

dtCrowdAgentParams agentParams(float radius, float height, float speed, float accel) {
    dtCrowdAgentParams p{};
    setAgentRadius(p, radius);
    p.height = height;
    p.maxAcceleration = accel;
    p.maxSpeed = speed;
    p.separationWeight = 2.f;
    p.updateFlags = kBaseFlags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

// The mesh under an agent standing at `position`, searched within `reach`
// around it; 0 when none is near.
dtPolyRef findUnder(const dtNavMeshQuery& query, const dtCrowd& crowd, float reach, const glm::vec3& position,
                    glm::vec3& onMesh) {
    const float ext[3] = {reach, kSearchHalfHeight, reach};
    dtPolyRef ref = 0;
    query.findNearestPoly(&position.x, ext, crowd.getFilter(0), &ref, &onMesh.x);
    return ref;
}

// What the crowd does for an agent it adds: standing at `onMesh`, its path
// reset to the polygon there.
void standAt(dtCrowdAgent& ag, dtPolyRef ref, const glm::vec3& onMesh) {
    ag.corridor.reset(ref, &onMesh.x);
    ag.boundary.reset();
    ag.partial = false;
    ag.topologyOptTime = 0.f;
    ag.targetReplanTime = 0.f;
    ag.nneis = 0;
    for (int i = 0; i < 3; ++i) {
        ag.npos[i] = onMesh[i];
        ag.vel[i] = ag.nvel[i] = ag.dvel[i] = 0.f;
    }
    ag.desiredSpeed = 0.f;
    ag.state = DT_CROWDAGENT_STATE_WALKING;
}

// The walks over all agents ask for what they read this many agents ahead,
// so that its memory arrives while they work on the ones before: the first
// walk does little per agent, the last a move of the object.
constexpr std::size_t kVersionAhead = 16;
constexpr std::size_t kAvoidanceAhead = 8;
constexpr std::size_t kMoveAhead = 6;

// What choosing an agent's avoidance reads of it: the neighbours and the
// velocities after them, and the flags it writes.
void prefetchAvoidanceFields(const dtCrowdAgent& ag) {
    __builtin_prefetch(&ag.neis[0]);
    __builtin_prefetch(&ag.vel[2]);
    __builtin_prefetch(&ag.params.updateFlags, 1);
}

}  // namespace

// What moving an agent's object after the crowd's step reads: the crowd's
// position and state for it, its own settings and the object's pose.
void Navigation::prefetchMoveFields(const dtCrowdAgent& ag, const NavAgent& agent, const AgentState& state) {
    __builtin_prefetch(&ag.npos[0]);
    __builtin_prefetch(&ag.vel[2]);
    __builtin_prefetch(&ag.targetState);
    __builtin_prefetch(&agent.speed_);
    __builtin_prefetch(&agent.arrived_);
    state.transform->prefetchForMove();
}

Navigation::Navigation(const NavigationDef& def) : def_(def), crowdCapacity_(def.maxAgents) {
    assert(def.maxAgents > 0 && def.cellSize > 0.f && def.cellHeight > 0.f && "NavigationDef: sizes must be positive");
}

Navigation::~Navigation() {
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        agents_[i]->written_ = states_[i].written;
        agents_[i]->nav_ = nullptr;
    }
    freeMesh();
}

Navigation::AgentState& Navigation::state(const NavAgent& agent) { return states_[agent.listIndex_]; }
const Navigation::AgentState& Navigation::state(const NavAgent& agent) const { return states_[agent.listIndex_]; }

Navigation* Navigation::current() { return Engine::exists() ? Engine::current().module<Navigation>() : nullptr; }

void Navigation::freeMesh() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_ = nullptr;
}

NavBuildResult Navigation::buildNavMesh() {
    for (AgentState& s : states_) s.crowdIndex = -1;
    freeMesh();

    NavBuildResult result;
    std::vector<std::array<glm::vec3, 4>> surfaces;
    std::vector<nav_detail::ObstacleShape> obstacles;
    for (NavSurface* s : Engine::current().scenes().findObjectsOfType<NavSurface>())
        if (s->enabled()) surfaces.push_back(s->topCorners());
    for (NavObstacle* o : Engine::current().scenes().findObjectsOfType<NavObstacle>())
        if (o->enabled()) obstacles.push_back({o->footprint(), o->bottom(), o->top()});
    result.surfaces = static_cast<int>(surfaces.size());
    result.obstacles = static_cast<int>(obstacles.size());
    if (surfaces.empty()) {
        std::fprintf(stderr, "buildNavMesh: scene '%s' holds no NavSurface; agents stay off the mesh\n",
                     Engine::current().scenes().activeScene().name().c_str());
        return result;
    }

    nav_detail::MeshData data = nav_detail::cachedMeshData(def_, surfaces, obstacles);
    if (!data.data) return result;
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(data.data, data.size, DT_TILE_FREE_DATA))) {
        dtFree(data.data);
        freeMesh();
        std::fprintf(stderr, "buildNavMesh: the mesh data was rejected; agents stay off the mesh\n");
        return result;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes)) || !makeCrowd(crowdCapacity_)) {
        freeMesh();
        std::fprintf(stderr, "buildNavMesh: out of memory for the crowd\n");
        return result;
    }
    for (NavAgent* a : agents_) place(*a);
    result.built = true;
    result.polygons = data.polygons;
    return result;
}

bool Navigation::makeCrowd(int capacity) {
    dtFreeCrowd(crowd_);
    crowd_ = dtAllocCrowd();
    // The crowd sizes its neighbour grid by the radius it is given: the
    // usual agent's keeps the grid's cells small in a dense army.
    if (!crowd_ || !crowd_->init(capacity, def_.agentRadius, mesh_)) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return false;
    }
    setAvoidanceParams(*crowd_);
    crowdCapacity_ = capacity;
    // Ascending: already a min-heap.
    freeSlots_.resize(static_cast<std::size_t>(capacity));
    for (int i = 0; i < capacity; ++i) freeSlots_[static_cast<std::size_t>(i)] = i;
    return true;
}

bool Navigation::growCrowd() {
    // A new crowd twice the size, every agent placed in it again where it
    // stands and sent on to its destination.
    const int capacity = std::max(2 * crowdCapacity_, static_cast<int>(agents_.size()));
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> old(std::exchange(crowd_, nullptr), dtFreeCrowd);
    if (!makeCrowd(capacity)) {
        crowd_ = old.release();
        return false;
    }
    for (AgentState& s : states_) s.crowdIndex = -1;
    for (NavAgent* a : agents_) place(*a);
    return true;
}

std::optional<glm::vec3> Navigation::nearestPoint(const glm::vec3& point, float reach) const {
    if (!query_) return std::nullopt;
    const float ext[3] = {reach, kSearchHalfHeight, reach};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    query_->findNearestPoly(&point.x, ext, &filter, &ref, &nearest.x);
    if (!ref) return std::nullopt;
    return nearest;
}

void Navigation::addAgent(NavAgent& agent) {
    agent.nav_ = this;
    agent.listIndex_ = agents_.size();
    agents_.push_back(&agent);
    states_.push_back({&agent.transform(), agent.written_});
    place(agent);
}

void Navigation::removeAgent(NavAgent& agent) {
    unplace(agent);
    agent.written_ = state(agent).written;
    NavAgent* last = agents_.back();
    agents_[agent.listIndex_] = last;
    states_[agent.listIndex_] = states_.back();
    last->listIndex_ = agent.listIndex_;
    agents_.pop_back();
    states_.pop_back();
    agent.nav_ = nullptr;
}

void Navigation::place(NavAgent& agent) {
    state(agent).seenVersion = agent.transform().poseVersion();
    if (!crowd_) return;
    glm::vec3 onMesh;
    const dtPolyRef ref = findUnder(*query_, *crowd_, def_.maxAgentRadius * 2.f, agent.transform().position(), onMesh);
    if (!ref) {
        std::fprintf(stderr, "NavAgent on '%s' is not near the navigation mesh; it waits until moved onto it\n",
                     agent.object().path().c_str());
        return;
    }
    if (freeSlots_.empty()) {
        // Growing places this agent with all the others.
        if (!growCrowd())
            std::fprintf(stderr, "NavAgent on '%s': the crowd is full (%d agents) and cannot grow\n",
                         agent.object().path().c_str(), crowdCapacity_);
        return;
    }
    // The lowest free slot, the one the crowd's own adding would search
    // for from the first slot on: an army joining at once would make that
    // search quadratic.
    std::pop_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
    const int slot = freeSlots_.back();
    freeSlots_.pop_back();
    const dtCrowdAgentParams params =
        agentParams(std::min(agent.radius_, def_.maxAgentRadius), agent.height_, agent.speed_, agent.acceleration_);
    crowd_->updateAgentParameters(slot, &params);
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    standAt(*ag, ref, onMesh);
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    ag->active = true;
    state(agent).crowdIndex = slot;
    if (agent.hasDestination_ && !agent.stopped_ && !agent.arrived_) requestMove(agent);
}

void Navigation::relocate(NavAgent& agent) {
    glm::vec3 onMesh;
    const dtPolyRef ref = findUnder(*query_, *crowd_, def_.maxAgentRadius * 2.f, agent.transform().position(), onMesh);
    if (!ref) {
        // Off the mesh: out of the crowd, with the message placing gives.
        unplace(agent);
        place(agent);
        return;
    }
    AgentState& s = state(agent);
    s.seenVersion = agent.transform().poseVersion();
    standAt(*crowd_->getEditableAgent(s.crowdIndex), ref, onMesh);
    if (agent.hasDestination_ && !agent.stopped_ && !agent.arrived_) requestMove(agent);
    else crowd_->resetMoveTarget(s.crowdIndex);
}

void Navigation::unplace(NavAgent& agent) {
    AgentState& s = state(agent);
    if (s.crowdIndex < 0) return;
    crowd_->removeAgent(s.crowdIndex);
    freeSlots_.push_back(s.crowdIndex);
    std::push_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
    s.crowdIndex = -1;
}

void Navigation::applyRadius(NavAgent& agent) {
    const int slot = state(agent).crowdIndex;
    if (slot < 0) return;
    setAgentRadius(crowd_->getEditableAgent(slot)->params, std::min(agent.radius_, def_.maxAgentRadius));
}

void Navigation::requestMove(NavAgent& agent) {
    const int slot = state(agent).crowdIndex;
    if (slot < 0) return;
    const float ext[3] = {2.f, kSearchHalfHeight, 2.f};
    dtPolyRef ref = 0;
    query_->findNearestPoly(&agent.destination_.x, ext, crowd_->getFilter(0), &ref, &agent.goal_.x);
    agent.targetReachable_ = ref != 0;
    if (ref) crowd_->requestMoveTarget(slot, ref, &agent.goal_.x);
    else crowd_->resetMoveTarget(slot);
}

void Navigation::halt(NavAgent& agent) {
    // Detour would let the agent coast to a stop at its acceleration; units
    // that arrive or are told to stop stand still at once.
    const int slot = state(agent).crowdIndex;
    crowd_->resetMoveTarget(slot);
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    for (int i = 0; i < 3; ++i) ag->vel[i] = ag->nvel[i] = ag->dvel[i] = 0.f;
}

void Navigation::chooseAvoidance() {
    ++frame_;
    // The crowd keeps its agents in one array by slot: indexed directly
    // rather than through a library call for each agent and neighbour.
    dtCrowdAgent* const crowdAgents = crowd_->getEditableAgent(0);
    const std::size_t n = states_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAvoidanceAhead < n && states_[i + kAvoidanceAhead].crowdIndex >= 0)
            prefetchAvoidanceFields(crowdAgents[states_[i + kAvoidanceAhead].crowdIndex]);
        const int slot = states_[i].crowdIndex;
        if (slot < 0) continue;
        dtCrowdAgent* ag = &crowdAgents[slot];
        const AvoidanceLevel level = def_.adaptiveAvoidance ? levelFor(crowdAgents, *ag) : kHighAvoidance;
        unsigned char flags = kBaseFlags;
        if ((frame_ + i) % kVisibilityPeriod == 0) flags |= DT_CROWD_OPTIMIZE_VIS;
        if (level != kNoAvoidance) {
            flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            ag->params.obstacleAvoidanceType = static_cast<unsigned char>(level - 1);
        }
        ag->params.updateFlags = flags;
    }
}

void Navigation::frameUpdate() { updateCrowd(Engine::current().time().deltaTime()); }

void Navigation::followMovesByHand() {
    // Objects moved by hand since the last frame (pushed, put somewhere):
    // their agents jump along, keeping their places in the crowd. An object
    // only turned where its agent put it (a unit facing its
    // target) keeps walking.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (i + kVersionAhead < states_.size()) states_[i + kVersionAhead].transform->prefetchPoseVersion();
        AgentState& s = states_[i];
        const std::uint32_t version = s.transform->poseVersion();
        if (version == s.seenVersion) continue;
        const glm::vec3 offset = s.transform->position() - s.written;
        if (s.crowdIndex >= 0 && glm::dot(offset, offset) < kUnmovedDistanceSq) {
            s.seenVersion = version;
            continue;
        }
        NavAgent& a = *agents_[i];
        if (s.crowdIndex >= 0) {
            relocate(a);
        } else {
            unplace(a);
            place(a);
        }
    }
}

void Navigation::moveObjects(float dt) {
    const dtCrowdAgent* const crowdAgents = crowd_->getAgent(0);
    const std::size_t n = states_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kMoveAhead < n) {
            const AgentState& ahead = states_[i + kMoveAhead];
            if (ahead.crowdIndex >= 0)
                prefetchMoveFields(crowdAgents[ahead.crowdIndex], *agents_[i + kMoveAhead], ahead);
        }
        AgentState& s = states_[i];
        if (s.crowdIndex < 0) continue;
        NavAgent* a = agents_[i];
        const dtCrowdAgent* ag = &crowdAgents[s.crowdIndex];
        Transform& t = *s.transform;
        const glm::vec3 position{ag->npos[0], ag->npos[1], ag->npos[2]};
        const glm::vec3 velocity{ag->vel[0], 0.f, ag->vel[2]};
        if (position != s.written) {
            t.setPosition(position);
            s.written = position;
            if (a->updateRotation_ && glm::dot(velocity, velocity) > 0.01f) {
                const glm::quat facing = glm::angleAxis(std::atan2(velocity.x, velocity.z), glm::vec3(0, 1, 0));
                const glm::quat current = t.rotation();
                const float angle = glm::angle(glm::inverse(current) * facing);
                const float step = glm::radians(a->angularSpeed_) * dt;
                t.setRotation(angle <= step ? facing : glm::slerp(current, facing, step / angle));
            }
            s.seenVersion = t.poseVersion();
        }
        if (a->hasDestination_ && !a->arrived_ && !a->stopped_ && a->targetReachable_ &&
            ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            a->remainingDistance() <= a->stoppingDistance_ + kArrivalTolerance) {
            a->arrived_ = true;
            halt(*a);
        }
    }
}

void Navigation::updateCrowd(float dt) {
    followMovesByHand();
    if (!crowd_ || dt <= 0.f) return;
    chooseAvoidance();
    crowd_->update(dt, nullptr);
    moveObjects(dt);
}

}  // namespace engine
