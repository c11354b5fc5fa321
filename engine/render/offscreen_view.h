#pragma once
// Pictures of an object tree drawn away from the screen: the meshes of a
// tree that need not be in any scene (a template's prototype, say) are drawn
// into a private framebuffer with a transparent background and a soft studio
// light, framed to fit, and read back as straight-alpha RGBA. Nothing else in
// the scene is drawn and the screen's framebuffer is left untouched.
//
// Needs a current OpenGL 3.3 core context for its whole life (like Renderer);
// main thread only. Mesh uploads live as long as the view.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace engine {

struct OffscreenShot {
    // From the camera towards the tree; the default is a three-quarter view
    // from the front-left and above.
    glm::vec3 viewDirection{0.55f, -0.5f, 0.67f};
    float fieldOfView = 30.f;  // vertical, degrees
    float margin = 0.06f;      // of the picture left empty on each side
};

class OffscreenView {
public:
    // `width` x `height` is the size of the pictures handed back; they are
    // drawn at twice that and averaged down for smooth edges.
    OffscreenView(int width, int height);
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    // Draws the enabled mesh renderers of `root` and its descendants whose
    // own activation flags are set (the tree need not be in a scene).
    // An empty tree gives a fully transparent picture. Rows from the top.
    FrameImage render(const Object& root, const OffscreenShot& shot = {});

private:
    struct Gpu;
    std::unique_ptr<Gpu> gpu_;
    int width_, height_;
};

}  // namespace engine
