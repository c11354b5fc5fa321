/*
 * Sets up a boss on top of the common unit code and turns outside events into state changes. Init
 * builds the health container and the state machine, and the entry points below then switch that
 * machine between idle, attacking and death. The health bar is moved by Tick, since it is no
 * longer a child of the boss.
 */
#include "game/enemies/boss/boss_unit.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/battle/battle_warning.h"
#include "game/battle/health_with_healthbar.h"
#include "game/battle/world_health_bar.h"
#include "game/enemies/boss/boss_ability.h"
#include "game/enemies/boss/boss_attacking_state.h"
#include "game/enemies/boss/boss_death_state.h"
#include "game/enemies/boss/boss_idle_state.h"
#include "game/enemies/boss/boss_state_machine.h"
#include "game/feedback/audio_container.h"

namespace game {

void BossUnit::describe(engine::Fields<BossUnit>& f) {
    f.base<UnitController>()
        .add("_healthBar", &BossUnit::_healthBar,
             "the boss's health bar; it floats on its own from the battle's set-up on, so its template carries the "
             "height above the boss")
        .add("_bossAbilities", &BossUnit::_bossAbilities,
             "the special attacks, first in the list first when several are ready; none: ordinary attacks only");
}

void BossUnit::Init(TargetFinder* targetFinder, ICoroutineSystem* coroutineSystem,
                    ProjectilesFactory* projectilesFactory, BattleControllerSystem* battleController, IBattleUI* ui,
                    VibrationSystem* vibrationSystem, bool /*isOnTower*/, UnitType /*type*/, int /*grade*/,
                    const TowerConfig* /*towerConfig*/, int /*dividingDamageUnits*/) {
    // The base gets fixed neutral values in place of the ignored arguments: not on a tower, a
    // Soldier of grade 0, no tower config, and damage divided by 1.
    UnitController::Init(targetFinder, coroutineSystem, projectilesFactory, battleController, ui, vibrationSystem,
                         false, UnitType::Soldier, 0, nullptr, 1);
    WorldHealthBar* bar = _healthBar.get();
    if (!bar) WarnOnce("boss \"" + object().path() + "\" has no _healthBar; its health is shown nowhere");
    // Empty handles go before the machine is built on this list. The order of the rest is kept,
    // and with it their priority: A, missing, B becomes A, B.
    std::erase_if(_bossAbilities, [this](const engine::Handle<BossAbility>& ability) {
        if (ability) return false;
        WarnOnce("boss \"" + object().path() + "\" lists a special attack that is not there; it is left out");
        return true;
    });
    _healthContainer = std::make_unique<HealthWithHealthbar>(*this, Config(), bar);
    // The animator data is dereferenced here, so it must exist by now. The states keep a reference
    // to _bossAbilities itself, not a copy.
    SetStateMachine(std::make_unique<BossStateMachine>(*_animatorData, *this, targetFinder, Config(),
                                                       projectilesFactory, coroutineSystem, _bossAbilities));
    if (bar) {
        bar->Init(engine::Camera::main());
        // A root of its own: it no longer turns with the boss.
        bar->object().setParent(nullptr);
    }
    // Entering a state needs the machine installed above, so this cannot move ahead of
    // SetStateMachine.
    EnterToState<BossIdleState>();
    _audioContainer = engine::Engine::current().scenes().findObjectOfType<game::AudioContainer>();
}

WorldHealthBar* BossUnit::HealthBar() const { return _healthBar.get(); }

game::AudioContainer* BossUnit::GetAudioContainer() const { return _audioContainer.get(); }

void BossUnit::Tick() {
    UnitController::Tick();
    // The bar's root goes exactly to the boss's position, with no offset added.
    if (WorldHealthBar* bar = _healthBar.get()) bar->transform().setPosition(transform().position());
}

void BossUnit::GoToIdle() { EnterToState<BossIdleState>(); }

void BossUnit::Kill(glm::vec3 direction) {
    UnitController::Kill(direction);
    // The push direction is the death state's payload, which it passes on to the ragdoll.
    EnterToState<BossDeathState>(direction);
}

void BossUnit::TriggerMovement() {
    // Without this check, a late trigger would pull a dead boss out of its death state and back
    // into the fight.
    if (!IsDead()) EnterToState<BossAttackingState>();
}

void BossUnit::Roar(AudioType type) {
    if (game::AudioContainer* audio = _audioContainer.get()) audio->PlaySound(type, true);
}

ENGINE_REGISTER(BossUnit)

}  // namespace game
