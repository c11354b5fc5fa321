/*
 * Collects pointer, touch and key events in a queue and turns them into the state the game reads.
 * The feeding methods only append to pending_; beginFrame replays the queue in order and empties
 * it, so nothing fed during a frame shows before the next replay. handleSdlEvent is one source of
 * events, converting SDL's coordinates to pixels from the bottom-left before it calls the same
 * feeding methods.
 */
#include "engine/platform/input/input.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>
#include <glm/common.hpp>

namespace engine {

// Both feeding and asking go through here, so "Escape" and "escape" meet in the same set entry.
// The unsigned char matters: tolower is undefined for negative values.
std::string Input::normalise(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool Input::keyHeld(std::string_view name) const { return held_.count(normalise(name)) > 0; }
bool Input::keyPressed(std::string_view name) const { return pressedThisFrame_.count(normalise(name)) > 0; }

// A 540 x 960 window drawn at 1080 x 1920 pixels gives a factor of 2 on each axis. The lower bound
// of 1 avoids dividing by zero for a window without size.
void Input::setScreenSize(glm::ivec2 pixels, glm::ivec2 windowUnits) {
    screenSize_ = pixels;
    unitsToPixels_ = glm::vec2(pixels) / glm::max(glm::vec2(windowUnits), glm::vec2(1.f));
}

void Input::pointerDown(glm::vec2 position) { pending_.push_back({Kind::PointerDown, position, 0, {}}); }
void Input::pointerMove(glm::vec2 position) { pending_.push_back({Kind::PointerMove, position, 0, {}}); }
void Input::pointerUp(glm::vec2 position) { pending_.push_back({Kind::PointerUp, position, 0, {}}); }
void Input::touchCountChanged(int count) { pending_.push_back({Kind::Touches, {}, count, {}}); }
void Input::keyDown(std::string_view name) { pending_.push_back({Kind::KeyDown, {}, 0, normalise(name)}); }
void Input::keyUp(std::string_view name) { pending_.push_back({Kind::KeyUp, {}, 0, normalise(name)}); }

// Pressed and released last one frame and are cleared first, while held state carries over. A down
// and an up in the same queue leave both pressed and released set and held false, so a quick click
// is not lost.
void Input::beginFrame() {
    pointerPressed_ = pointerReleased_ = false;
    pressedThisFrame_.clear();
    for (const Pending& p : pending_) {
        switch (p.kind) {
            case Kind::PointerDown:
                pointerPosition_ = p.position;
                if (!pointerHeld_) pointerPressed_ = true;
                pointerHeld_ = true;
                break;
            case Kind::PointerMove: pointerPosition_ = p.position; break;
            case Kind::PointerUp:
                pointerPosition_ = p.position;
                if (pointerHeld_) pointerReleased_ = true;
                pointerHeld_ = false;
                break;
            case Kind::Touches: touchCount_ = p.count; break;
            case Kind::KeyDown:
                // insert reports true only for a key that was not held, so repeated downs count as
                // one press.
                if (held_.insert(p.key).second) pressedThisFrame_.insert(p.key);
                break;
            case Kind::KeyUp: held_.erase(p.key); break;
        }
    }
    pending_.clear();
}

void Input::handleSdlEvent(const SDL_Event& event) {
    // SDL's y grows downwards; ours grows upwards from the bottom-left.
    const auto fromTop = [this](float x, float y) {
        // With a height of 960 and a factor of 1, SDL's y of 100 becomes 860.
        return glm::vec2(x * unitsToPixels_.x, static_cast<float>(screenSize_.y) - y * unitsToPixels_.y);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also sends made-up mouse events for touches; taking them would feed each touch
            // twice, as the finger cases below handle it already.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                pointerDown(fromTop(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                pointerUp(fromTop(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                pointerMove(fromTop(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch coordinates are normalised to 0..1 of the window.
            const glm::vec2 position(event.tfinger.x * static_cast<float>(screenSize_.x),
                                     (1.f - event.tfinger.y) * static_cast<float>(screenSize_.y));
            touchCountChanged(SDL_GetNumTouchFingers(event.tfinger.touchId));
            // The first finger down drives the pointer until it lifts. Others only change the
            // touch count, and one still down does not take over; the next new touch does.
            if (event.type == SDL_FINGERDOWN && primaryFinger_ < 0) {
                primaryFinger_ = event.tfinger.fingerId;
                pointerDown(position);
            } else if (event.tfinger.fingerId == primaryFinger_) {
                if (event.type == SDL_FINGERUP) {
                    primaryFinger_ = -1;
                    pointerUp(position);
                } else {
                    pointerMove(position);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            if (!event.key.repeat) keyDown(SDL_GetKeyName(event.key.keysym.sym));
            break;
        case SDL_KEYUP: keyUp(SDL_GetKeyName(event.key.keysym.sym)); break;
        default: break;
    }
}

}  // namespace engine
