#pragma once
// Places an interface element for the shape of the screen: the pose authored
// on its RectTransform holds on portrait screens, `_landscape` on screens at
// least `_landscapeFromAspect` times as wide as they are high. The shape is
// checked every frame, so a window that changes shape rearranges its panel.
// Elements that a panel animates sit inside a slot that carries this
// component, so an animation and a change of shape never fight over a pose.
#include <glm/vec2.hpp>

#include "engine/core/object.h"

namespace engine {
class RectTransform;
}

namespace game {

class ScreenShapeLayout : public engine::Component {
    ENGINE_REFLECTED(ScreenShapeLayout)
public:
    // The authored layout fields of a RectTransform.
    struct RectPose {
        glm::vec2 anchorMin{0.5f, 0.5f};
        glm::vec2 anchorMax{0.5f, 0.5f};
        glm::vec2 pivot{0.5f, 0.5f};
        glm::vec2 size{100.f, 100.f};
        glm::vec2 position{0.f, 0.f};
        glm::vec2 scale{1.f, 1.f};
        static void describe(engine::StructFields<RectPose>& f);
    };

    static void describe(engine::Fields<ScreenShapeLayout>& f);

    static bool IsLandscape(glm::ivec2 screenSize, float landscapeFromAspect);

protected:
    void awake() override;
    void update() override;

private:
    void ApplyForScreen();

    RectPose _landscape;
    float _landscapeFromAspect = 1.2f;

    RectPose _portrait;      // as authored
    int _appliedShape = -1;  // -1 none yet, 0 portrait, 1 landscape
};

}  // namespace game
