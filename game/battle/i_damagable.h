#pragma once
// A participant's health as hits see it, and the base of the health models.
#include <glm/vec3.hpp>

namespace game {

class IDamagable {
public:
    virtual ~IDamagable() = default;
    // directionFrom: the way the hit travelled; it pushes the ragdoll when
    // the hit kills.
    virtual void TakeDamage(float damageAmount, glm::vec3 directionFrom) = 0;
    // May be negative after the killing hit.
    virtual float GetCurrentHealth() const = 0;
};

class HealthCalculator : public IDamagable {};

}  // namespace game
