#include "engine/ui/ui_raycaster.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/core/engine.h"
#include "engine/ui/button.h"

namespace engine {

std::vector<Canvas*> UiRaycaster::canvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Engine::current().scenes().findObjectsOfType<Canvas>()) {
        if (!c->enabled()) continue;
        const Object* parent = c->object().parent();
        if (parent && parent->getComponentInParent<Canvas>()) continue;  // nested: drawn with its root
        roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

UiHit UiRaycaster::raycast(glm::vec2 screenPoint, glm::ivec2 screenSize) {
    UiHit hit;
    // Later in draw order means on top, so the last hit wins.
    for (Canvas* canvas : canvasesInDrawOrder()) {
        canvas->traverse(screenSize, [&](const UiNode& node) {
            if (!node.blocksTouches) return;
            for (Graphic* g : node.object.getComponents<Graphic>()) {
                if (!g->enabled() || !g->touchTarget) continue;
                if (std::abs(glm::determinant(node.toScreen)) < 1e-12f) continue;
                const glm::vec2 local(glm::inverse(node.toScreen) * glm::vec3(screenPoint, 1.f));
                if (node.rect.contains(local)) hit = {g, node.interactable};
            }
        });
    }
    return hit;
}

Button* UiRaycaster::buttonFor(const UiHit& hit) {
    if (!hit.graphic) return nullptr;
    for (const Object* o = hit.graphic->objectPtr(); o; o = o->parent()) {
        if (Button* b = o->getComponent<Button>(); b && b->enabled()) return b;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace engine
