#pragma once
// The game window and its OpenGL 3.3 core context.
//
// Owns: the SDL video subsystem, one window, its GL context (functions are
// resolved through libepoxy), the quit flag and frame pacing. A closed window
// or a quit event sets the quit flag; resizes are picked up by drawableSize(),
// which is in pixels (HiDPI aware) and is what rendering must use. Vsync is
// asked for; where the driver refuses it (software rendering, the offscreen
// driver) swap() sleeps to hold the target frame rate instead of spinning.
// Does not own: input state (events are handed to the caller), rendering.
// Main thread only; one window per process; the GL context is current on the
// main thread for the window's whole life.
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/window/frame_pacer.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowConfig {
    std::string title = "Ironmarch";
    glm::ivec2 size{540, 960};  // portrait, in screen units
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    int targetFrameRate = 60;
};

class Window {
public:
    // Opens the window with a current GL 3.3 core context; on failure returns
    // null and puts a message for the player into `error`.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the SDL event queue, handing every event to `callback` after the
    // window has seen it (quit and close set the quit flag).
    void pollEvents(const std::function<void(const SDL_Event&)>& callback);
    // Shows the frame, then waits for the next frame slot when vsync is off.
    void swap();

    glm::ivec2 drawableSize() const;  // pixels
    glm::ivec2 size() const;          // screen units
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }
    bool vsyncActive() const { return vsyncActive_; }
    void setTargetFrameRate(int fps) { pacer_.setTargetFrameRate(fps); }
    SDL_Window* sdlWindow() const { return window_; }

    // The message printed when no display is available.
    static constexpr const char* kNoDisplayMessage =
        "no display: run with --headless, or set SDL_VIDEODRIVER=offscreen";

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool quit_ = false;
    bool vsyncActive_ = false;
    FramePacer pacer_;
};

}  // namespace engine
