/*
 * Holds one agent's settings and destination, and passes changes on to the Navigation it is
 * registered with. onEnable asks the current Navigation to add the agent; disabling or destroying
 * it takes it out again through nav_. The setters store their value first and touch the crowd only
 * while nav_ or a crowd slot exists, so they also work on an agent that is off the mesh.
 */
#include "engine/nav/nav_agent.h"

#include <cassert>
#include <limits>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <glm/geometric.hpp>

#include "engine/nav/navigation.h"

namespace engine {

NavAgent::~NavAgent() {
    if (nav_) nav_->removeAgent(*this);
}

void NavAgent::describe(Fields<NavAgent>& f) {
    f.add("speed", &NavAgent::speed_, "top speed in units per second");
    f.add("acceleration", &NavAgent::acceleration_, "units per second squared");
    f.add("radius", &NavAgent::radius_, "how much room the agent takes among the others");
    f.add("height", &NavAgent::height_);
    f.add("stoppingDistance", &NavAgent::stoppingDistance_, "arrives this far from the destination");
    f.add("angularSpeed", &NavAgent::angularSpeed_, "degrees per second when turning to walk");
    f.add("updateRotation", &NavAgent::updateRotation_, "turns the object to face where it walks");
    f.add("repathDistance", &NavAgent::repathDistance_,
          "a new destination closer than this to the current one keeps the current path");
}

void NavAgent::onEnable() {
    if (Navigation* nav = Navigation::current()) nav->addAgent(*this);
}

void NavAgent::onDisable() {
    if (nav_) nav_->removeAgent(*this);
}

int NavAgent::crowdIndex() const { return nav_ ? nav_->state(*this).crowdIndex : -1; }

void NavAgent::setSpeed(float speed) {
    assert(speed >= 0.f && "NavAgent::setSpeed: negative speed");
    speed_ = speed;
    // The crowd agent has its own copy of the top speed, so a change has to be written there as
    // well as to speed_.
    const int slot = crowdIndex();
    if (slot < 0) return;
    nav_->crowd_->getEditableAgent(slot)->params.maxSpeed = speed;
}

void NavAgent::setRadius(float radius) {
    assert(radius > 0.f && "NavAgent::setRadius: the radius must be positive");
    radius_ = radius;
    if (nav_) nav_->applyRadius(*this);
}

void NavAgent::setDestination(const glm::vec3& target) {
    // An agent that has arrived, or whose destination was unreachable, skips this shortcut, so
    // even the same target is requested again. The early return leaves destination_ alone, so
    // small steps add up: with repathDistance 0.25, a target moved by 0.2 is ignored, but a second
    // 0.2 the same way measures 0.4 and repaths.
    if (hasDestination_ && !arrived_ && targetReachable_) {
        const glm::vec3 d = target - destination_;
        if (glm::dot(d, d) < repathDistance_ * repathDistance_) return;
    }
    destination_ = target;
    hasDestination_ = true;
    arrived_ = false;
    // While stopped, the destination is only stored; setStopped(false) requests the move.
    if (nav_ && !stopped_) nav_->requestMove(*this);
}

void NavAgent::setStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    if (crowdIndex() < 0) return;
    if (stopped) nav_->halt(*this);
    else if (hasDestination_ && !arrived_) {
        nav_->requestMove(*this);
    }
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_) return 0.f;
    const int slot = crowdIndex();
    if (slot < 0 || !targetReachable_) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = nav_->crowd_->getAgent(slot);
    glm::vec3 at{ag->npos[0], ag->npos[1], ag->npos[2]};
    // Without a valid path the corners do not describe the way to goal_, so the straight distance
    // stands in.
    if (arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(at, goal_);
    float distance = 0.f;
    // Sums the legs from corner to corner: corners 3 and then 4 units on give 7.
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 corner{ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]};
        distance += glm::distance(at, corner);
        at = corner;
    }
    // The corners cover the next few turns; past them, the straight line is
    // a lower bound.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        distance += glm::distance(at, goal_);
    return distance;
}

glm::vec3 NavAgent::velocity() const {
    const int slot = crowdIndex();
    if (slot < 0) return glm::vec3(0.f);
    const dtCrowdAgent* ag = nav_->crowd_->getAgent(slot);
    return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

ENGINE_REGISTER(NavAgent)

}  // namespace engine
