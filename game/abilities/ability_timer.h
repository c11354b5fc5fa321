#pragma once
// The stock of charged rockets: charges one at a time over a span of battle
// time until the stock is full, hands rockets out on taps, and can be
// restricted (frozen at no progress) by tutorials and the first levels.
#include "engine/core/handle.h"

namespace game {

class AbilityConfig;
class AbilityUIData;
class ICoroutineSystem;
class ISoundEffects;

class AbilityTimer {
public:
    // The view may be null (a level without a battle panel); so may sounds.
    AbilityTimer(AbilityUIData* abilityView, const AbilityConfig& config, ISoundEffects* sounds,
                 ICoroutineSystem& coroutineRunner);

    // Once per battle frame.
    void Tick();
    // Spends one rocket: refused while restricted or with none in stock.
    bool TryUseAbility();
    // One more rocket at once, even past the stock size.
    void GetNewAbilityCount();
    void SetRestricion(bool value);

    int CurrentAbilitiesAmount() const { return _currentAbilitiesAmount; }
    bool IsRestricted() const { return _isRestrictToUse; }

private:
    void UpdateAbilitiesText();
    void ShowFill(float fraction);

    engine::Handle<AbilityUIData> _abilityView;
    ISoundEffects* _sounds;
    ICoroutineSystem& _coroutineRunner;
    float _fillingDuration;
    float _currentTimer = 0.f;
    int _maxAbilitiesAmount;
    int _currentAbilitiesAmount = 0;
    bool _isRestrictToUse = false;
};

}  // namespace game
