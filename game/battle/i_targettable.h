#pragma once
// Everything that fights in a battle (player unit bodies, enemy soldiers,
// bosses, towers, the fortress) as the rest of the battle sees it. Every
// participant is a scene component, so lists hold weak handles and notice a
// participant whose object is gone.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/battle/state_request.h"

namespace game {

class IDamagable;

class ITargettable : public engine::Component {
public:
    // Raised by SetAttacked with the participant itself; enemy zones listen.
    engine::Event<ITargettable*> Attacked;

    // True once the participant has been killed.
    virtual bool IsDead() const = 0;
    // The aiming point: its position is the participant's position for every
    // distance test, for the camera and for end points. It stays the same
    // transform for as long as that transform's object exists: the target
    // search keeps it from frame to frame and asks again only once the
    // object is gone.
    virtual engine::Transform& GetTransform() = 0;
    // The point projectiles fly to.
    virtual engine::Transform& GetShootTargetPoint() = 0;

    // Requests a state of the participant's unit state machine; a participant
    // without its own machine passes the request to the units it carries.
    template <class TState>
    void EnterToState() {
        RequestState(StateRequest::Of<TState>());
    }
    template <class TState, class TPayload>
    void EnterToState(TPayload payload) {
        RequestState(StateRequest::Of<TState>(std::move(payload)));
    }
    virtual void RequestState(const StateRequest& request) = 0;

    // One frame of behaviour, and its late part; called by the battle.
    virtual void Tick() = 0;
    virtual void LateTick() = 0;

    // Takes a hit travelling along directionFrom; isStartAggro asks the
    // participant to react as attacked.
    virtual void GetDamage(float damage, glm::vec3 directionFrom, bool isStartAggro) = 0;
    // Stops acting for this many seconds of game time.
    virtual void SetFreeze(float seconds) = 0;
    virtual IDamagable* DamageReceiver() = 0;

    // True while the participant would still start moving when its zone is
    // alarmed.
    virtual bool IsAggrable() const = 0;
    // The participant's full health, for the battle's health total.
    virtual int GetHealthAmount() const = 0;
    virtual bool IsBoss() const = 0;
    // Wakes the participant and sends it into action.
    virtual void TriggerMovement() = 0;
    // Marks the participant as attacked: raises Attacked and reacts.
    virtual void SetAttacked() = 0;
};

// One side of a battle, in the order its participants joined.
using TargettableList = std::vector<engine::Handle<ITargettable>>;

}  // namespace game
