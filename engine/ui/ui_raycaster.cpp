#include "engine/ui/ui_raycaster.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/core/scene.h"
#include "engine/ui/button.h"

namespace engine {

namespace {

std::size_t depthOf(const Object* o) {
    std::size_t depth = 0;
    for (; o->parent(); o = o->parent()) ++depth;
    return depth;
}

// Whether `a` comes before `b` in a depth-first walk of the loaded scenes
// (the active scene before the persistent one), without building paths;
// `a` and `b` are different objects.
bool precedesInHierarchy(const Object* a, const Object* b) {
    std::size_t depthA = depthOf(a), depthB = depthOf(b);
    const bool aDeeper = depthA > depthB;
    for (; depthA > depthB; --depthA) a = a->parent();
    for (; depthB > depthA; --depthB) b = b->parent();
    if (a == b) return !aDeeper;  // an ancestor precedes its descendants
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    if (!a->parent() && a->scene() != b->scene()) return b->scene() && b->scene()->persistent();
    return a->siblingIndex() < b->siblingIndex();
}

}  // namespace

void UiRaycaster::collectCanvasesInDrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvas::all()) {
        const Object* parent = c->object().parent();
        if (parent && parent->getComponentInParent<Canvas>()) continue;  // nested: drawn with its root
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->objectPtr() != b->objectPtr() && precedesInHierarchy(a->objectPtr(), b->objectPtr());
    });
}

std::vector<Canvas*> UiRaycaster::canvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    collectCanvasesInDrawOrder(roots);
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
