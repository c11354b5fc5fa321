#include "game/feedback/device_vibration.h"

#include <algorithm>

#include <SDL.h>

namespace game {
namespace {
// The game asks for amplitudes of 0..100; the controller takes 0..0xFFFF.
constexpr int FULL_AMPLITUDE = 100;
}  // namespace

DeviceVibration::~DeviceVibration() {
    if (_controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(_controller));
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DeviceVibration::Init() {
    if (_ownsSubsystem) return;
    // Headless runs have no video driver worth opening controllers through;
    // only join SDL when the program has started it.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    _ownsSubsystem = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        _controller = SDL_GameControllerOpen(i);
        if (_controller) break;
    }
}

void DeviceVibration::Vibrate(int durationMs, int amplitude) {
    ++_requestCount;
    _lastRequest = {durationMs, amplitude};
    auto* controller = static_cast<SDL_GameController*>(_controller);
    if (!controller || durationMs <= 0) return;
    const int clamped = std::clamp(amplitude, 0, FULL_AMPLITUDE);
    const auto strength = static_cast<Uint16>(clamped * 0xFFFF / FULL_AMPLITUDE);
    SDL_GameControllerRumble(controller, strength, strength, static_cast<Uint32>(durationMs));
}

}  // namespace game
