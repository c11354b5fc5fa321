#pragma once
// Which interface element lies under a screen point: the topmost touch
// target of all canvases, honouring canvas groups.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

class Button;

struct UiHit {
    Graphic* graphic = nullptr;  // null when nothing was hit
    bool interactable = false;   // whether the canvas groups above let buttons react
    explicit operator bool() const { return graphic != nullptr; }
};

class UiRaycaster {
public:
    // Root canvases of the loaded scenes in draw order: by sortOrder, then hierarchy order.
    static std::vector<Canvas*> canvasesInDrawOrder();
    // The same into `out` (emptied first), for callers that keep the buffer from frame to frame.
    static void collectCanvasesInDrawOrder(std::vector<Canvas*>& out);
    // The topmost touch target under `screenPoint` (pixels from the bottom-left).
    static UiHit raycast(glm::vec2 screenPoint, glm::ivec2 screenSize);
    static bool isOverUi(glm::vec2 screenPoint, glm::ivec2 screenSize) {
        return static_cast<bool>(raycast(screenPoint, screenSize));
    }
    // The button a hit would press: the nearest Button on the hit object or its ancestors.
    static Button* buttonFor(const UiHit& hit);
};

}  // namespace engine
