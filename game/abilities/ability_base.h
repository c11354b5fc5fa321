#pragma once
// The player's battle abilities: fired at a world point on a surface, with
// the stock kept by the timer and taps read by the raycaster.
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class AbilityConfig;
class AbilityRaycaster;
class AbilityTimer;
class ICoroutineSystem;
class ISoundEffects;
class TargetFinder;
class VibrationSystem;

class AbilityBase {
public:
    virtual ~AbilityBase() = default;

    // Every collaborator belongs to the level (the config and the routine
    // runner to the game); sounds and vibration may be null.
    void Init(std::shared_ptr<const AbilityConfig> abilityConfig, ICoroutineSystem& coroutineSystem,
              const TargetFinder& targetFinder, VibrationSystem* vibrationSystem, AbilityTimer& abilityTimer,
              AbilityRaycaster& raycaster, ISoundEffects* sounds);

    // Fires at a world point lying on a surface with this normal.
    virtual void UseAbility(glm::vec3 abilityPoint, glm::vec3 normal) = 0;

    // One more rocket in stock, even past the stock size (the tutorial's).
    void AddAbility();
    void SetRestriction(bool value);
    // Fires at a screen point without spending or checking the stock.
    void ForceUseAbility(glm::vec2 inputPosition);
    glm::vec3 GetWorldTouchPosition(glm::vec2 inputPosition) const;

protected:
    std::shared_ptr<const AbilityConfig> _abilityConfig;
    ICoroutineSystem* _coroutineSystem = nullptr;
    VibrationSystem* _vibrationSystem = nullptr;
    const TargetFinder* _targetFinder = nullptr;
    AbilityTimer* _abilityTimer = nullptr;
    AbilityRaycaster* _raycaster = nullptr;
    ISoundEffects* _sounds = nullptr;
};

}  // namespace game
