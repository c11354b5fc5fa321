#pragma once
// A perspective camera looking along its object's +z.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/live_list.h"
#include "engine/core/object.h"
#include "engine/core/ray.h"

namespace engine {

class Camera final : public Component {
    ENGINE_REFLECTED(Camera)
public:
    float fieldOfView = 50.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 200.f;
    Color clearColor{0.62f, 0.80f, 0.95f, 1.f};
    // Of the enabled cameras, the one with the highest depth draws.
    float depth = 0.f;

    static void describe(Fields<Camera>& f);
    ~Camera() override;

    // The camera that draws: enabled, active, highest depth (the first found
    // wins a tie); null when there is none.
    static Camera* main();

    // Pixel size of the screen it draws to; the renderer keeps it current,
    // a headless run keeps the default portrait size.
    glm::ivec2 pixelSize() const { return pixelSize_; }
    void setPixelSize(glm::ivec2 size);
    float aspect() const { return float(pixelSize_.x) / float(pixelSize_.y); }

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    // Screen points are in pixels from the bottom-left corner.
    Ray screenPointToRay(glm::vec2 screenPoint) const;
    // x, y in pixels from the bottom-left corner; z is the distance in front
    // of the camera along its forward axis (negative behind it).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::LiveList<Camera>;
    std::size_t liveSlot_ = detail::LiveList<Camera>::kNone;
    glm::ivec2 pixelSize_{540, 960};
};

}  // namespace engine
