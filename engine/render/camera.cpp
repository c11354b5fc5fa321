/*
 * Works out the camera's matrices and converts between screen points and the world. Enabled
 * cameras join a shared live list, from which main() picks the one that draws. Both screen
 * conversions use the tangent of half the field of view instead of the projection matrix, so a
 * change to the projection has to be made in them as well.
 */
#include "engine/render/camera.h"

#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ENGINE_REGISTER(Camera)

void Camera::describe(Fields<Camera>& f) {
    f.base<Component>();
    f.add("fieldOfView", &Camera::fieldOfView, "vertical field of view in degrees");
    f.add("nearClip", &Camera::nearClip, "distance of the near plane");
    f.add("farClip", &Camera::farClip, "distance of the far plane");
    f.add("clearColor", &Camera::clearColor, "colour of the sky behind everything");
    f.add("depth", &Camera::depth, "of the enabled cameras, the highest depth draws");
}

// A camera destroyed while still listed would otherwise leave a dangling pointer for main() to
// find.
Camera::~Camera() { detail::LiveList<Camera>::leave(liveSlot_); }
void Camera::onEnable() { detail::LiveList<Camera>::join(this, liveSlot_); }
void Camera::onDisable() { detail::LiveList<Camera>::leave(liveSlot_); }

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* camera : detail::LiveList<Camera>::items())
        if (!best || camera->depth > best->depth) best = camera;
    return best;
}

void Camera::setPixelSize(glm::ivec2 size) {
    assert(size.x > 0 && size.y > 0 && "Camera::setPixelSize needs a positive size");
    pixelSize_ = size;
}

glm::mat4 Camera::viewMatrix() const {
    // The inverse of the camera's pose without scale: view space is
    // left-handed like the world, +z in front of the camera.
    const Transform& t = transform();
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.rotation()));
    // glm::translate multiplies on the right, so a point is moved first and turned second.
    return glm::translate(rotation, -t.position());
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Ray Camera::screenPointToRay(glm::vec2 screenPoint) const {
    // Pixels become -1 to 1: on a screen 540 wide, x = 405 gives 0.5.
    const glm::vec2 ndc = screenPoint / glm::vec2(pixelSize_) * 2.f - 1.f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local{ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.f};
    const Transform& t = transform();
    Ray ray;
    ray.direction = glm::normalize(t.rotation() * local);
    // local.z is 1, so nearClip times the length of local is how far along the slanted ray the
    // near plane lies; the ray starts there.
    ray.origin = t.position() + ray.direction * (nearClip / local.z * glm::length(local));
    return ray;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 view = glm::vec3(viewMatrix() * glm::vec4(world, 1.f));
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Level with the camera the division below would blow up, so x and y are 0 and mean nothing.
    if (std::abs(view.z) < 1e-6f) return {0.f, 0.f, view.z};
    const glm::vec2 ndc{view.x / (view.z * tanHalf * aspect()), view.y / (view.z * tanHalf)};
    const glm::vec2 pixels = (ndc + 1.f) * 0.5f * glm::vec2(pixelSize_);
    return {pixels, view.z};
}

}  // namespace engine
