#pragma once
// A health bar floating over a tower, the fortress or a boss. The fill is a
// child object stretched along its local x from the bar's left end; the panel
// is turned once to face the camera.
#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace engine {
class Camera;
}

namespace game {

class WorldHealthBar final : public engine::Component {
    ENGINE_REFLECTED(WorldHealthBar)
public:
    static void describe(engine::Fields<WorldHealthBar>& f);

    // Full, and facing `camera` (may be null: the panel keeps its pose).
    void Init(const engine::Camera* camera);
    // Turns the panel to face `camera` again (a bar carried by a turning
    // unit); null leaves it.
    void FaceCamera(const engine::Camera* camera);
    // The shown fraction; the value is kept as given (below 0 on the killing
    // hit), the drawn fill stays within the bar.
    void SetFillAmount(float value);
    float FillAmount() const { return _fillAmount; }

private:
    engine::Handle<engine::Object> _fillSlider;
    engine::Handle<engine::Object> _rotatePanel;

    float _fillAmount = 1.f;
    bool _hasFullPose = false;
    glm::vec3 _fullScale{1.f};
    glm::vec3 _fullPosition{0.f};
};

}  // namespace game
