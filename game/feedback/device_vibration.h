#pragma once
// The device's vibration: rumble on the first connected game controller
// where SDL offers one, nothing otherwise. Every request is also counted and
// the last one kept, so a headless run can see what was asked for.
namespace game {

class DeviceVibration {
public:
    struct Request {
        int durationMs = 0;
        int amplitude = 0;
    };

    DeviceVibration() = default;
    ~DeviceVibration();
    DeviceVibration(const DeviceVibration&) = delete;
    DeviceVibration& operator=(const DeviceVibration&) = delete;

    // Opens the first game controller, when SDL's controller support is
    // available and one is connected.
    void Init();
    // One vibration of `durationMs` milliseconds at `amplitude`, where 100 is
    // full strength (clamped to 0..100).
    void Vibrate(int durationMs, int amplitude);

    int RequestCount() const { return _requestCount; }
    Request LastRequest() const { return _lastRequest; }

private:
    void* _controller = nullptr;  // SDL_GameController, opened by Init
    bool _ownsSubsystem = false;
    int _requestCount = 0;
    Request _lastRequest;
};

}  // namespace game
