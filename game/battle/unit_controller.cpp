/*
 * Carries one soldier's body through a battle. Init collects the parts of the body, the ticks run
 * the active state of the behaviour machine, hits pass through GetDamage to the health model, and
 * Kill turns the body into a ragdoll that TurnOnRagdollWithForce can throw. Init has to come
 * first, because StopMovement uses the animator data made there without a test. The freeze flag
 * holds back the state's ticks, and the death flag makes ShowHurt remove the health bar. Parts are
 * kept as handles and tested before use, since a part may be gone before the unit is.
 */
#include "game/battle/unit_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/battle/battle_controller_system.h"
#include "game/battle/battle_warning.h"
#include "game/battle/i_damagable.h"
#include "game/battle/states/enemy_unit_movement_state.h"
#include "game/battle/unit_config.h"
#include "game/battle/unit_config_check.h"
#include "game/battle/weapon_container.h"
#include "game/battle/world_health_bar.h"
#include "game/core/i_late_update_state.h"
#include "game/core/i_update_state.h"
#include "game/feedback/vibration_system.h"

namespace game {
namespace {
constexpr float LOOK_TURN_SPEED = 1.5f;
constexpr float DIRECTION_EPSILON = 1e-5f;
constexpr float DEATH_VIBRATION = 50.f;
const glm::vec3 HURT_BAR_RAISE{0.f, 0.9f, 0.f};  // above the aiming point, clear of the head
const glm::vec3 UP(0.f, 1.f, 0.f);
// The death throw: the killing hit's push and a random tumble, both lifted.
constexpr float PUSH_MIN = 10.f, PUSH_MAX = 18.f;
constexpr float TUMBLE_MIN = 10.f, TUMBLE_MAX = 20.f;
constexpr float THROW_LIFT = 0.5f;
constexpr float SPIN_MIN = 5.f, SPIN_MAX = 10.f;
constexpr float PART_LIFT_MIN = 3.f, PART_LIFT_MAX = 6.f;
constexpr float PART_PUSH_MIN = 10.f, PART_PUSH_MAX = 20.f;

// A vector shorter than the epsilon gives zero instead of a division by almost nothing, so callers
// must be ready for a result without a direction.
glm::vec3 DirectionOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > DIRECTION_EPSILON ? v / length : glm::vec3(0.f);
}

// One default record serves all units without their own. It is static, so the reference from
// Config and the pointer from GetUnitConfig stay valid after the call.
const UnitConfig& DefaultConfig() {
    static const UnitConfig config;
    return config;
}
}  // namespace

void UnitController::describe(engine::Fields<UnitController>& f) {
    f.add("_objectToThrowAround", &UnitController::_objectToThrowAround,
          "body parts that fly away from the body when the unit dies")
        .add("_team", &UnitController::_team, "the side the unit fights for")
        .add("_desaturatedMaterial", &UnitController::_desaturatedMaterial,
             "the grey material of the whole body at death; none: each material's own grey variant")
        .add("_config", &UnitController::_config, "the unit's tuning")
        .add("_targetPoint", &UnitController::_targetPoint,
             "the aiming point: where distances are measured from and projectiles fly to")
        .add("_isFindTweenInChild", &UnitController::_isFindTweenInChild,
             "the body's child animators (a spinning rotor) stop when it dies")
        .add("_isRecreateRigidbodyAtStart", &UnitController::_isRecreateRigidbodyAtStart,
             "the ragdoll's bodies are removed while the unit lives and made again when it dies")
        .add("_iceEffect", &UnitController::_iceEffect, "the look of the unit while it is frozen")
        .add("_hurtBar", &UnitController::_hurtBar,
             "a small health bar carried above the aiming point from the first wound until death");
}

// The destructor is pure to keep the class abstract, but subclass destructors still call it, so it
// needs this body.
UnitController::~UnitController() = default;

// The parameters without names are there for overriding subclasses. The order of the steps
// matters: the ragdoll list must be filled before SetActiveRigidbody walks it, and the animator
// found before the animator data wraps it. The health model and the state machine are not made
// here.
void UnitController::Init(TargetFinder* /*targetFinder*/, ICoroutineSystem* /*coroutineSystem*/,
                          ProjectilesFactory* /*projectilesFactory*/, BattleControllerSystem* battleController,
                          IBattleUI* ui, VibrationSystem* vibrationSystem, bool isOnTower, UnitType type, int grade,
                          const TowerConfig* /*towerConfig*/, int dividingDamageUnits) {
    // Reported once per object name: the bodies of one template share it.
    const std::string& name = object().name();
    if (_config) CheckUnitConfig(*_config, object().path());
    else
        WarnOnce("_config " + name, "unit \"" + name + "\" (" + object().path() +
                                        ") names no _config; it fights with a default UnitConfig");
    if (!_targetPoint)
        WarnOnce("_targetPoint " + name,
                 "unit \"" + name + "\" (" + object().path() +
                     ") has no _targetPoint; it is aimed at and measured from its own position");
    _type = type;
    _grade = grade;
    // A count of 0 or less becomes 1, so sharing a value among the bodies cannot divide by zero.
    _dividingDamageUnits = std::max(dividingDamageUnits, 1);
    // 1.
    _vibrationSystem = vibrationSystem;
    _ui = ui;
    _battleController = battleController;
    // 2.-3. The unit's own animator, and the other animators of its body.
    Animator = object().getComponent<engine::Animator>();
    _childTweens.clear();
    if (_isFindTweenInChild)
        for (engine::Animator* tween : object().getComponentsInChildren<engine::Animator>())
            if (tween != Animator.get()) _childTweens.emplace_back(tween);
    // 4.-6. The ragdoll, interpolated; in recreate mode its bodies are only
    // remembered now.
    _childRigidbodies.clear();
    _rbsPoint.clear();
    _startRBMass.clear();
    // In recreate mode the three lists run in parallel: index i is the same body in each, with a
    // null handle holding its place until death. Otherwise only _childRigidbodies is filled.
    for (engine::RigidBody* body : object().getComponentsInChildren<engine::RigidBody>()) {
        body->setInterpolation(engine::Interpolation::Interpolate);
        if (_isRecreateRigidbodyAtStart) {
            // Mass and carrier are read before the body is destroyed, as SetActiveRigidbody needs
            // both to build its replacement.
            _startRBMass.push_back(body->mass());
            _rbsPoint.emplace_back(&body->object());
            engine::Engine::current().destroy(body);
            _childRigidbodies.emplace_back(nullptr);
        } else {
            _childRigidbodies.emplace_back(body);
        }
    }
    // 7.
    _nAgent = object().getComponent<engine::NavAgent>();
    // The agent starts disabled and stays so until SetActiveNavAgentEnabled turns it on. A soldier
    // on a tower may lack one without a warning.
    if (engine::NavAgent* agent = _nAgent.get()) {
        agent->setSpeed(std::max(Config().MovementSpeed, 0.f));
        agent->setEnabled(false);
    } else if (!isOnTower) {
        WarnOnce("NavAgent " + name, "unit \"" + name + "\" (" + object().path() + ") has no NavAgent; it cannot walk");
    }
    // 8.
    SetActiveRigidbody(false);
    // 9.
    _animatorData = std::make_unique<UnitAnimatorData>(Animator.get());
    // 10.
    _allChildRenderersToDesaturate.clear();
    for (engine::MeshRenderer* renderer : object().getComponentsInChildren<engine::MeshRenderer>())
        _allChildRenderersToDesaturate.emplace_back(renderer);
    _weaponsInChild.clear();
    for (WeaponContainer* weapon : object().getComponentsInChildren<WeaponContainer>(true))
        _weaponsInChild.emplace_back(weapon);
}

const UnitConfig& UnitController::Config() const { return _config ? *_config : DefaultConfig(); }

// Without a target point, or once it is gone, the unit's own transform takes its place, so callers
// get a valid reference either way.
engine::Transform& UnitController::AimingPoint() {
    engine::Object* point = _targetPoint.get();
    return point ? point->transform() : transform();
}

void UnitController::RequestState(const StateRequest& request) {
    // A unit without a machine drops the request silently.
    if (_stateMachine) request.ApplyTo(*_stateMachine);
}

void UnitController::SetStateMachine(std::unique_ptr<UpdateStateMachine> stateMachine) {
    // The assignment destroys the earlier machine, so the mirrored targets must not be used after
    // it. They are cleared even when the new machine is null, since nothing would refill them
    // then.
    _stateMachine = std::move(stateMachine);
    _tickTargets = {};
    if (_stateMachine) _stateMachine->MirrorFrameTickTargetsTo(&_tickTargets);
}

// The machine's ticks, from the targets it mirrors into the unit.
void UnitController::Tick() {
    if (_isFreezed) return;
    if (IUpdateState* state = _tickTargets.update) state->Update();
}

void UnitController::LateTick() {
    // Freezing holds back the state but not the bar, which goes on turning to the camera.
    if (ILateUpdateState* state = _tickTargets.lateUpdate; state && !_isFreezed) state->LateUpdate();
    if (WorldHealthBar* bar = _shownHurtBar.get()) bar->FaceCamera(engine::Camera::main());
}

IDamagable* UnitController::DamageReceiver() { return _healthContainer.get(); }

// This is the authored health of the whole kind, neither one body's share nor what is left of it;
// the fraction is cut off, so 99.9 gives 99.
int UnitController::GetHealthAmount() const { return static_cast<int>(Config().HP); }

void UnitController::TriggerMovement() { EnterToState<EnemyUnitMovementState>(); }

void UnitController::SetActiveNavAgentEnabled(bool value) {
    if (engine::NavAgent* agent = _nAgent.get()) agent->setEnabled(value);
}

void UnitController::SmoothLookAt(const engine::Transform& target) {
    // The height difference is dropped so that the body turns about the vertical axis and never
    // tilts. The angle is measured from +z toward +x: a target straight along +x gives atan2(1,
    // 0), a quarter turn.
    glm::vec3 d = target.position() - transform().position();
    d.y = 0.f;
    d = DirectionOrZero(d);
    // Facing +z when the target stands exactly above or below.
    const glm::quat look =
        d == glm::vec3(0.f) ? glm::quat(1.f, 0.f, 0.f, 0.f) : glm::angleAxis(std::atan2(d.x, d.z), UP);
    glm::quat current = transform().rotation();
    // Each call closes a share of the turn still left: a frame of 0.02 s gives 0.02 * 1.5 = 0.03,
    // so the turn slows as it nears the target. The clamp keeps a very long frame from swinging
    // past it.
    const float t = std::clamp(engine::engineTime().deltaTime() * LOOK_TURN_SPEED, 0.f, 1.f);
    // The shorter way round.
    const glm::quat toward = glm::dot(current, look) < 0.f ? -look : look;
    // A weighted sum of two unit quaternions is usually shorter than 1, so it is normalised before
    // it serves as a rotation.
    transform().setRotation(glm::normalize(current * (1.f - t) + toward * t));
}

void UnitController::SetDestination(glm::vec3 target) {
    if (engine::NavAgent* agent = _nAgent.get()) {
        // Undoes the stop that StopMovement leaves on the agent. The moving flag of the animator
        // is not touched here, so the caller has to set it.
        agent->setStopped(false);
        agent->setDestination(target);
    }
}

void UnitController::StopMovement() {
    _animatorData->SetBool(UnitAnimatorData::IS_MOVING_HASH, false);
    if (engine::NavAgent* agent = _nAgent.get()) agent->setStopped(true);
}

WeaponContainer* UnitController::GetWeapon() {
    // Weapons that are gone are dropped first; otherwise the random pick could land on an empty
    // handle.
    std::erase_if(_weaponsInChild, [](const engine::Handle<WeaponContainer>& weapon) { return !weapon; });
    if (_weaponsInChild.empty()) return nullptr;
    if (_weaponsInChild.size() == 1) return _weaponsInChild.front().get();
    // The upper bound is left out, so three weapons give index 0, 1 or 2. A single weapon returns
    // earlier and uses up no random number.
    const int pick = engine::Engine::current().random().range(0, static_cast<int>(_weaponsInChild.size()));
    return _weaponsInChild[static_cast<std::size_t>(pick)].get();
}

void UnitController::SetAttacked() {
    // The event is raised on each call, while an enemy's march starts only on the first. The flag
    // is set last, so IsAggrable still answers true inside TriggerMovement.
    Attacked.raise(this);
    if (_team == TeamIndex::Enemy && !_startedAttack) TriggerMovement();
    _startedAttack = true;
}

void UnitController::GetDamage(float damage, glm::vec3 directionFrom, bool isStartAggro) {
    // The report precedes TakeDamage because it needs the health from before the hit: 50 damage on
    // 30 left reports 30, and a unit already at 0 reports 0. Fractions are cut off.
    if (_team == TeamIndex::Enemy && _battleController) {
        // The health this hit takes off: never more than what is left.
        const float health = _healthContainer ? _healthContainer->GetCurrentHealth() : 0.f;
        _battleController->DetectDamageOnEmemy(health > 0.f ? static_cast<int>(std::min(damage, health)) : 0);
    }
    if (_healthContainer) _healthContainer->TakeDamage(damage, directionFrom);
    // Has to follow TakeDamage, as the bar shows the health that remains and goes away if the hit
    // was deadly.
    ShowHurt();
    if (isStartAggro) SetAttacked();
}

void UnitController::ShowHurt() {
    if (!_healthContainer || !_hurtBar) return;
    if (_isDead) {
        if (WorldHealthBar* bar = _shownHurtBar.get()) engine::Engine::current().destroy(&bar->object());
        return;
    }
    if (_fullHealth <= 0.f) _fullHealth = _healthContainer->GetCurrentHealth();
    WorldHealthBar* bar = _shownHurtBar.get();
    if (!bar) {
        // The bar is made as a child of the unit, so it is placed once and then travels along.
        engine::Object* made = engine::Engine::current().instantiate(_hurtBar->root(), &object());
        made->transform().setPosition(AimingPoint().position() + HURT_BAR_RAISE);
        bar = made->getComponent<WorldHealthBar>();
        if (!bar) {
            WarnOnce(object().path() + ": _hurtBar names a template without a WorldHealthBar; no bar is shown");
            engine::Engine::current().destroy(made);
            // Forgetting the template spares this unit from making and destroying a useless object
            // at every later hit. Other units keep their own pointer to it.
            _hurtBar.reset();
            return;
        }
        bar->Init(engine::Camera::main());
        _shownHurtBar = bar;
    }
    bar->SetFillAmount(_healthContainer->GetCurrentHealth() / _fullHealth);
}

void UnitController::Kill(glm::vec3 /*direction*/) {
    if (_isFindTweenInChild) TurnOffAllChildTweens();
    // In recreate mode this is where the ragdoll's bodies come into being again, so it must run
    // before TurnOnRagdollWithForce, which passes over empty handles and would throw nothing.
    SetActiveRigidbody(true);
    // Set before RemoveUnit, so the battle controller already sees the unit as dead while it takes
    // it out.
    _isDead = true;
    if (_vibrationSystem) _vibrationSystem->VibrateControl(DEATH_VIBRATION, DEATH_VIBRATION);
    if (_battleController) _battleController->RemoveUnit(this, _team);
}

void UnitController::TurnOffAllChildTweens() {
    for (const auto& tween : _childTweens)
        if (engine::Animator* animator = tween.get()) animator->setSpeed(0.f);
}

void UnitController::SetActiveRigidbody(bool value) {
    for (std::size_t i = 0; i < _childRigidbodies.size(); ++i) {
        // Recreate mode adds or destroys whole bodies; the other mode keeps them and switches them
        // between kinematic and physical. During Init the recreate branch finds only empty
        // handles. Switching on adds a body without looking for an earlier one, so it must not be
        // done twice in a row.
        if (_isRecreateRigidbodyAtStart) {
            engine::Object* carrier = _rbsPoint[i].get();
            if (value && carrier) {
                auto* body = carrier->addComponent<engine::RigidBody>();
                body->setMass(_startRBMass[i]);
                body->setInterpolation(engine::Interpolation::Interpolate);
                _childRigidbodies[i] = body;
            } else if (!value) {
                if (engine::RigidBody* body = _childRigidbodies[i].get()) engine::Engine::current().destroy(body);
                _childRigidbodies[i] = nullptr;
            }
        } else if (engine::RigidBody* body = _childRigidbodies[i].get()) {
            body->setKinematic(!value);
            // While the unit lives its parts move with the animation every
            // frame and nothing collides with them: they stay out of the
            // physics world, which would otherwise resync every one of them.
            body->setEnabled(value);
            // Only colliders on the body's own object are switched, not those on its children.
            // Recreate mode leaves colliders as they are.
            for (const auto& component : body->object().components())
                if (auto* collider = dynamic_cast<engine::Collider*>(component.get())) collider->setEnabled(value);
        }
    }
}

void UnitController::TurnOnRagdollWithForce(glm::vec3 force) {
    // Agent and animator are switched off first, or they would go on moving the body against the
    // physics.
    SetActiveNavAgentEnabled(false);
    if (engine::Animator* animator = Animator.get()) animator->setEnabled(false);
    engine::Random& random = engine::Engine::current().random();
    // These three values are drawn once for the whole body, so the ordinary parts get the same
    // impulse and fly together.
    const float r1 = random.range(PUSH_MIN, PUSH_MAX);
    const glm::vec3 s = random.insideUnitSphere();
    const float r2 = random.range(TUMBLE_MIN, TUMBLE_MAX);
    // A kinematic body ignores forces, and leftover motion would add to the throw, so all parts
    // are freed and brought to rest before the first impulse.
    for (const auto& handle : _childRigidbodies)
        if (engine::RigidBody* body = handle.get()) {
            body->setKinematic(false);
            body->setVelocity(glm::vec3(0.f));
            body->setAngularVelocity(glm::vec3(0.f));
        }
    // With force (1, 0, 0), r1 = 10, s = 0 and r2 = 10 the throw is (1, 0.5, 0) * 10 + (0, 0.5, 0)
    // * 10 = (10, 10, 0). The force is not normalised, so a longer one throws harder.
    const glm::vec3 throwForce = (force + UP * THROW_LIFT) * r1 + (s + UP * THROW_LIFT) * r2;
    const glm::vec3 centre = transform().position();
    for (const auto& handle : _childRigidbodies) {
        engine::RigidBody* body = handle.get();
        if (!body) continue;
        if (_isRecreateRigidbodyAtStart)
            body->addTorque(random.insideUnitSphere() * random.range(SPIN_MIN, SPIN_MAX), engine::ForceMode::Impulse);
        const engine::Object* carrier = &body->object();
        // The carrier is never null here, so list entries whose part is gone cannot match.
        const bool thrownAround = std::any_of(_objectToThrowAround.begin(), _objectToThrowAround.end(),
                                              [carrier](const auto& part) { return part.get() == carrier; });
        if (thrownAround) {
            const float h = random.range(PART_LIFT_MIN, PART_LIFT_MAX);
            const float k = random.range(PART_PUSH_MIN, PART_PUSH_MAX);
            // A part exactly at the centre gets a zero direction and flies straight up. For
            // outward (1, 0, 0), h = 4 and k = 10 the impulse is (10, 40, 0), more up than out.
            const glm::vec3 outward = DirectionOrZero(carrier->transform().position() - centre);
            body->addForce((outward + UP * h) * k, engine::ForceMode::Impulse);
        } else {
            body->addForce(throwForce, engine::ForceMode::Impulse);
        }
    }
}

void UnitController::SetDesaturatedTexture() {
    for (const auto& handle : _allChildRenderersToDesaturate) {
        engine::MeshRenderer* renderer = handle.get();
        if (!renderer) continue;
        // The authored material wins over the grey variants. Without it, a renderer that has no
        // material is left alone.
        if (_desaturatedMaterial) renderer->setMaterial(_desaturatedMaterial);
        else if (renderer->material) renderer->setMaterial(renderer->material->desaturated());
    }
}

void UnitController::DestroyUnit() { engine::Engine::current().destroy(&object()); }

void UnitController::SetFreeze(float seconds) {
    // A freeze during a freeze is ignored and does not lengthen it: 5 seconds asked for one second
    // into a 3 second freeze still ends after 3.
    if (_isFreezed) return;
    engine::NavAgent* agent = _nAgent.get();
    engine::Animator* animator = Animator.get();
    // Both values are read before the agent and the animator are halted; read later, they would
    // make the thaw restore the frozen state. An agent that stood still before stays stopped
    // afterwards.
    const bool wasStopped = agent && agent->isStopped();
    const float animatorSpeed = animator ? animator->speed() : 1.f;
    if (agent) agent->setStopped(true);
    _isFreezed = true;
    if (animator) animator->setSpeed(0.f);
    if (_iceEffect) _iceLook = engine::Engine::current().instantiate(_iceEffect->root(), &object());
    // The callback fetches agent, animator and ice afresh from their handles, since any of them
    // may vanish during the wait.
    startRoutine(Waiting(seconds, [this, wasStopped, animatorSpeed] {
        _isFreezed = false;
        if (engine::NavAgent* a = _nAgent.get()) a->setStopped(wasStopped);
        if (engine::Animator* an = Animator.get()) an->setSpeed(animatorSpeed);
        if (engine::Object* ice = _iceLook.get()) engine::Engine::current().destroy(ice);
    }));
}

// Runs on the unit itself, so it ends with the unit.
engine::Routine UnitController::Waiting(float time, std::function<void()> completed) {
    // Both parameters are taken by value and so live in the coroutine's frame; a reference to the
    // caller's temporary function would dangle once the wait suspends.
    co_await engine::wait::seconds(time);
    completed();
}

ENGINE_REGISTER(UnitController)

}  // namespace game
