#include "game/abilities/ability_timer.h"

#include "engine/core/engine.h"
#include "game/abilities/ability_config.h"
#include "game/abilities/ability_ui_data.h"
#include "game/abilities/delayed_sound.h"
#include "game/core/i_coroutine_system.h"
#include "game/types/i_sound_effects.h"

namespace game {

AbilityTimer::AbilityTimer(AbilityUIData* abilityView, const AbilityConfig& config, ISoundEffects* sounds,
                           ICoroutineSystem& coroutineRunner)
    : _abilityView(abilityView),
      _sounds(sounds),
      _coroutineRunner(coroutineRunner),
      _fillingDuration(config.FillingDurationInSec),
      _maxAbilitiesAmount(config.MaxAbilityAmount) {
    ShowFill(0.f);
    UpdateAbilitiesText();
}

void AbilityTimer::Tick() {
    // A full stock neither charges nor redraws: the fill keeps showing the
    // completed charge. Only exact equality stops it, so a stock pushed past
    // the size by GetNewAbilityCount keeps charging.
    if (_currentAbilitiesAmount == _maxAbilitiesAmount) return;
    if (!_isRestrictToUse) _currentTimer += engine::engineTime().deltaTime();
    // A zero or negative charge time completes a rocket every tick.
    ShowFill(_fillingDuration > 0.f ? _currentTimer / _fillingDuration : 1.f);
    if (_currentTimer >= _fillingDuration) {
        _currentTimer = 0.f;
        ++_currentAbilitiesAmount;
        UpdateAbilitiesText();
    }
}

bool AbilityTimer::TryUseAbility() {
    if (_isRestrictToUse || _currentAbilitiesAmount <= 0) return false;
    // Spending from a full stock restarts the charge from empty.
    if (_currentAbilitiesAmount == _maxAbilitiesAmount) _currentTimer = 0.f;
    --_currentAbilitiesAmount;
    UpdateAbilitiesText();
    if (_sounds) _sounds->PlaySound(AudioType::Ability_Rocket, false);
    _coroutineRunner.StartCoroutine(
        PlaySoundAfter(_sounds, ROCKET_BLAST_SOUND_DELAY, AudioType::Destroying_AbilityRocket));
    if (AbilityUIData* view = _abilityView.get()) view->PingRocketAbilityIconAnimation(false);
    return true;
}

void AbilityTimer::GetNewAbilityCount() {
    _currentTimer = 0.f;
    ++_currentAbilitiesAmount;
    UpdateAbilitiesText();
}

void AbilityTimer::SetRestricion(bool value) {
    _isRestrictToUse = value;
    if (value) {
        _currentTimer = 0.f;
        ShowFill(0.f);
    }
}

void AbilityTimer::UpdateAbilitiesText() {
    if (AbilityUIData* view = _abilityView.get()) view->SetAbilitiesAmount(_currentAbilitiesAmount);
}

void AbilityTimer::ShowFill(float fraction) {
    if (AbilityUIData* view = _abilityView.get()) view->SetRocketAbilityFillingSilderValue(fraction);
}

}  // namespace game
