#pragma once
// The part of the screen a panel leaves to the board: an invisible element
// whose rectangle, laid out for the screen the camera draws to, the camera
// rig frames the board in every frame the panel shows. So the field is
// never under the panel's buttons, whatever the window's shape.
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace game {

class CameraMovement;

class FieldViewport : public engine::Component {
    ENGINE_REFLECTED(FieldViewport)
public:
    static void describe(engine::Fields<FieldViewport>& f);

    // The rig whose camera frames the board; once per level, by the panel.
    void Init(engine::Handle<CameraMovement> cameraMovement);

protected:
    void update() override;

private:
    engine::Handle<CameraMovement> _cameraMovement;
};

}  // namespace game
