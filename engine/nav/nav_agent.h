#pragma once
// A navigation agent: walks its object over the navigation mesh towards a
// destination, avoiding the other agents. Switched on and off with the
// component's enabled flag. See nav.h.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace engine {

class Navigation;

class NavAgent final : public Component {
    ENGINE_REFLECTED(NavAgent)
public:
    ~NavAgent() override;

    float speed() const { return speed_; }
    void setSpeed(float speed);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float distance) { stoppingDistance_ = distance; }

    // A destination within repathDistance of the current one keeps the
    // current path: callers may renew destinations every frame cheaply.
    void setDestination(const glm::vec3& target);
    bool hasDestination() const { return hasDestination_; }
    const glm::vec3& destination() const { return destination_; }
    // A stopped agent slows to a halt and keeps its destination.
    void setStopped(bool stopped);
    bool isStopped() const { return stopped_; }

    // Whether the agent stands on the mesh (enabled, a mesh built, placed).
    bool isOnNavMesh() const { return crowdIndex() >= 0; }
    // Path length left to the destination; 0 without one, infinity while
    // the agent is off the mesh or the destination is unreachable.
    float remainingDistance() const;
    // Within the stopping distance of the destination.
    bool hasArrived() const { return arrived_; }
    glm::vec3 velocity() const;

    static void describe(Fields<NavAgent>& f);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Navigation;

    // The agent's slot in the crowd, -1 while it is off the mesh.
    int crowdIndex() const;

    float speed_ = 3.5f;
    float acceleration_ = 8.f;
    float radius_ = 0.5f;
    float height_ = 2.f;
    float stoppingDistance_ = 0.f;
    float angularSpeed_ = 360.f;  // degrees per second when turning to walk
    bool updateRotation_ = true;
    float repathDistance_ = 0.25f;

    Navigation* nav_ = nullptr;
    std::size_t listIndex_ = 0;  // in the navigation's agent list
    glm::vec3 destination_{0.f};
    glm::vec3 goal_{0.f};  // the destination moved onto the mesh
    // The position last given to the object, kept here while the agent is
    // out of a navigation (which holds it meanwhile) so that it carries
    // over when the agent comes back.
    glm::vec3 written_{0.f};
    bool hasDestination_ = false;
    bool targetReachable_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
};

}  // namespace engine
