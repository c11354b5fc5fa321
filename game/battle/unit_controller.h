#pragma once
// Every fighting soldier of either side: a body in a squad, an enemy soldier
// standing in the level, a soldier on a tower, a boss. The controller owns
// the unit's health model and behaviour machine (both made by the subclass),
// drives its navigation agent and animator, turns it into a ragdoll when it
// dies, greys it out, freezes it on request, and is the unit as the battle
// sees it (ITargettable). Abstract: the subclasses say which health and
// behaviour a unit gets.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/routine.h"
#include "game/battle/i_damagable.h"
#include "game/battle/i_killable.h"
#include "game/battle/i_targettable.h"
#include "game/battle/i_unit_data_collector.h"
#include "game/battle/team_index.h"
#include "game/battle/unit_animator_data.h"
#include "game/core/update_state_machine.h"
#include "game/types/unit_type.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
class NavAgent;
class RigidBody;
}  // namespace engine

namespace game {

class BattleControllerSystem;
class IBattleUI;
class ICoroutineSystem;
class ProjectilesFactory;
class TargetFinder;
class TowerConfig;
class UnitConfig;
class VibrationSystem;
class WeaponContainer;
class WorldHealthBar;

class UnitController : public ITargettable, public IKillable, public IUnitDataCollector {
    ENGINE_REFLECTED(UnitController)
public:
    using UnitAnimatorData = game::UnitAnimatorData;

    static void describe(engine::Fields<UnitController>& f);

    ~UnitController() override = 0;

    // Once per body, before anything else, by whoever owns it: a squad, the
    // battle controller (enemy soldiers), a tower (its soldiers). Every
    // pointer may be null on the board, where nothing fights; a battle needs
    // them all. towerConfig is null off towers; dividingDamageUnits is the
    // number of bodies sharing the kind's values.
    virtual void Init(TargetFinder* targetFinder, ICoroutineSystem* coroutineSystem,
                      ProjectilesFactory* projectilesFactory, BattleControllerSystem* battleController, IBattleUI* ui,
                      VibrationSystem* vibrationSystem, bool isOnTower, UnitType type, int grade,
                      const TowerConfig* towerConfig, int dividingDamageUnits);

    // ITargettable. Frozen units do nothing in their ticks.
    bool IsDead() const override { return _isDead; }
    engine::Transform& GetTransform() override { return AimingPoint(); }
    engine::Transform& GetShootTargetPoint() override { return AimingPoint(); }
    void RequestState(const StateRequest& request) override;
    void Tick() override;
    void LateTick() override;
    void GetDamage(float damage, glm::vec3 directionFrom, bool isStartAggro) override;
    void SetFreeze(float seconds) override;
    IDamagable* DamageReceiver() override;
    bool IsAggrable() const override { return !_startedAttack; }
    int GetHealthAmount() const override;
    bool IsBoss() const override { return false; }
    // Starts the march of an enemy woken up.
    void TriggerMovement() override;
    void SetAttacked() override;

    // IKillable: the ragdoll turns physical, the unit leaves the battle.
    void Kill(glm::vec3 direction) override;

    // IUnitDataCollector.
    const TowerConfig* GetTowerConfig() const override { return nullptr; }
    const UnitConfig* GetUnitConfig() const override { return &Config(); }

    // Nothing in the base; ground soldiers go to their idle state.
    virtual void GoToIdle() {}

    // What the unit's states do with it.
    void SetActiveNavAgentEnabled(bool value);
    // Turns the body a little toward `target` on the ground plane; called
    // every frame, it turns smoothly.
    void SmoothLookAt(const engine::Transform& target);
    void SetDestination(glm::vec3 target);
    void StopMovement();
    TeamIndex GetTeamIndex() const { return _team; }
    // The only weapon, or one picked at random; null without weapons.
    WeaponContainer* GetWeapon();
    // Every renderer of the body goes grey.
    void SetDesaturatedTexture();
    void FrezeRagdolls() { SetActiveRigidbody(false); }
    // The death throw: the body flies along `force`, the thrown-around parts
    // burst outward.
    void TurnOnRagdollWithForce(glm::vec3 force);
    void DestroyUnit();

    // The record in use: the authored one, or a default one when the
    // template names none.
    const UnitConfig& Config() const;
    // Empty for a unit without behaviour (the base alone) or before Init.
    const UpdateStateMachine* StateMachine() const { return _stateMachine.get(); }
    bool IsFreezed() const { return _isFreezed; }
    // What the owner said at Init: the squad's type and grade (Soldier and
    // 0 for enemies), and the number of bodies sharing the kind's values.
    UnitType Type() const { return _type; }
    int Grade() const { return _grade; }
    int DividingDamageUnits() const { return _dividingDamageUnits; }

protected:
    // The unit's behaviour, replacing any earlier one; the unit ticks its
    // active state from then on.
    void SetStateMachine(std::unique_ptr<UpdateStateMachine> stateMachine);
    UpdateStateMachine* MutableStateMachine() { return _stateMachine.get(); }

private:
    // What every tick and late tick reads, side by side right after the
    // bases, so that a tick touches one or two lines of the unit and none of
    // its machine: the battle ticks thousands of units a frame.
    UpdateStateMachine::FrameTickTargets _tickTargets;
    bool _isFreezed = false;
    bool _isDead = false;
    bool _startedAttack = false;
    engine::Handle<WorldHealthBar> _shownHurtBar;
    TeamIndex _team = TeamIndex::Player;  // authored

protected:
    std::unique_ptr<HealthCalculator> _healthContainer;

private:
    std::unique_ptr<UpdateStateMachine> _stateMachine;

protected:
    std::unique_ptr<UnitAnimatorData> _animatorData;
    engine::Handle<engine::Animator> Animator;
    IBattleUI* _ui = nullptr;

private:
    engine::Transform& AimingPoint();
    void SetActiveRigidbody(bool value);
    void ShowHurt();
    void TurnOffAllChildTweens();
    engine::Routine Waiting(float time, std::function<void()> completed);

    // Authored.
    std::vector<engine::Handle<engine::Object>> _objectToThrowAround;
    std::shared_ptr<engine::Material> _desaturatedMaterial;
    std::shared_ptr<UnitConfig> _config;
    engine::Handle<engine::Object> _targetPoint;
    bool _isFindTweenInChild = false;
    bool _isRecreateRigidbodyAtStart = false;
    // Shown on the unit while it is frozen.
    std::shared_ptr<const engine::Prefab> _iceEffect;
    // A small health bar the unit carries above its aiming point from its
    // first wound until it dies, so the hurt read at a glance.
    std::shared_ptr<const engine::Prefab> _hurtBar;

    std::vector<engine::Handle<WeaponContainer>> _weaponsInChild;
    std::vector<engine::Handle<engine::Animator>> _childTweens;
    std::vector<engine::Handle<engine::RigidBody>> _childRigidbodies;
    std::vector<engine::Handle<engine::Object>> _rbsPoint;
    std::vector<engine::Handle<engine::MeshRenderer>> _allChildRenderersToDesaturate;
    engine::Handle<engine::NavAgent> _nAgent;
    BattleControllerSystem* _battleController = nullptr;
    std::vector<float> _startRBMass;
    VibrationSystem* _vibrationSystem = nullptr;
    engine::Handle<engine::Object> _iceLook;
    float _fullHealth = 0.f;  // the health model's at Init, for the bar's fraction
    UnitType _type = UnitType::Soldier;
    int _grade = 0;
    int _dividingDamageUnits = 1;
};

}  // namespace game
