#pragma once
// Player input as the game reads it, once per frame.
//
// Owns: the pointer (left mouse button or the first touch: pressed and
// released this frame, held, position in pixels from the bottom-left corner),
// the touch count, and keys held or pressed this frame, by name ("1", "B",
// "Escape", "F12"; names are case-insensitive). Does not own the window:
// whoever has events (the SDL window loop, an input script) feeds them in,
// and they take effect at the next frame's beginFrame, so a frame sees one
// consistent state. Main thread only.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"

union SDL_Event;

namespace engine {

class Input final : public Module {
public:
    // Pointer and keys as of the current frame.
    bool pointerPressed() const { return pointerPressed_; }
    bool pointerReleased() const { return pointerReleased_; }
    bool pointerHeld() const { return pointerHeld_; }
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    int touchCount() const { return touchCount_; }
    bool keyHeld(std::string_view name) const;
    bool keyPressed(std::string_view name) const;

    // Size of the screen in pixels; the window (or a script) sets it. SDL
    // reports pointer events in window units, which differ from pixels on
    // HiDPI screens; give the window size too and they are scaled.
    glm::ivec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::ivec2 pixels) { setScreenSize(pixels, pixels); }
    void setScreenSize(glm::ivec2 pixels, glm::ivec2 windowUnits);

    // Feeding; positions in pixels from the bottom-left corner.
    void pointerDown(glm::vec2 position);
    void pointerMove(glm::vec2 position);
    void pointerUp(glm::vec2 position);
    void touchCountChanged(int count);
    void keyDown(std::string_view name);
    void keyUp(std::string_view name);
    // Maps an SDL mouse, touch or key event; other events are ignored.
    void handleSdlEvent(const SDL_Event& event);

    void beginFrame() override;

private:
    enum class Kind { PointerDown, PointerMove, PointerUp, Touches, KeyDown, KeyUp };
    struct Pending {
        Kind kind;
        glm::vec2 position{0.f};
        int count = 0;
        std::string key;
    };
    static std::string normalise(std::string_view name);

    std::vector<Pending> pending_;
    bool pointerPressed_ = false, pointerReleased_ = false, pointerHeld_ = false;
    glm::vec2 pointerPosition_{0.f};
    int touchCount_ = 0;
    std::unordered_set<std::string> held_, pressedThisFrame_;
    glm::ivec2 screenSize_{540, 960};
    glm::vec2 unitsToPixels_{1.f};
    long long primaryFinger_ = -1;  // the touch that drives the pointer
};

}  // namespace engine
