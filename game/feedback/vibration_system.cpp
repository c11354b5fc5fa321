/*
 * VibrateControl and Tick share a throttle flag: a vibration that goes through closes it, and Tick
 * adds up game time until the delay has passed and opens it again. Without ticks, no second
 * vibration gets through.
 */
#include "game/feedback/vibration_system.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"

namespace game {

VibrationSystem::VibrationSystem() {
    engine::PrefsStore& store = engine::prefs();
    // A key never stored counts as on; a stored value other than 1 counts as off.
    _isVibrationActive = !store.hasKey(PrefsContainer::IS_USE_VIBRO) || store.getInt(PrefsContainer::IS_USE_VIBRO) == 1;
    _device.Init();
}

void VibrationSystem::Tick() {
    if (_isCanVibrate) return;
    _vibroTimer += engine::engineTime().deltaTime();
    if (_vibroTimer >= _minVibroDelay) {
        // The overshoot is dropped, not carried over: with frames of 0.04 s the throttle opens on
        // the third tick, at 0.12 s.
        _vibroTimer = 0.f;
        _isCanVibrate = true;
    }
}

void VibrationSystem::VibrateControl(float intensity, float sharpness) {
    if (!_isVibrationActive || !_isCanVibrate) return;
    _isCanVibrate = false;
    _device.Vibrate(static_cast<int>(sharpness), static_cast<int>(intensity));
}

void VibrationSystem::SetActiveVibration(bool value) {
    engine::prefs().setInt(PrefsContainer::IS_USE_VIBRO, value ? 1 : 0);
    _isVibrationActive = value;
}

}  // namespace game
