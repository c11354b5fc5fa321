#pragma once
// Haptic feedback behind the player's vibration switch and a throttle that
// lets at most one vibration through per 0.1 s of game time.
#include "game/core/i_system.h"
#include "game/feedback/device_vibration.h"

namespace game {

class VibrationSystem : public ISystem {
public:
    // Reads the switch from the preference store and initialises the device.
    VibrationSystem();

    // Advances the throttle by the frame's game time; the board and battle
    // phases call it every frame.
    void Tick();
    // One vibration of `sharpness` ms at amplitude `intensity` (both
    // truncated), when the switch is on and the throttle open.
    void VibrateControl(float intensity, float sharpness);
    void SetActiveVibration(bool value);
    bool IsVibrationActive() const { return _isVibrationActive; }

    const DeviceVibration& Device() const { return _device; }

private:
    float _minVibroDelay = 0.1f;
    float _vibroTimer = 0.f;
    bool _isVibrationActive = true;
    bool _isCanVibrate = true;
    DeviceVibration _device;
};

}  // namespace game
