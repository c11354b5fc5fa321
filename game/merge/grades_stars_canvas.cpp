/*
 * Points the mark along a given direction, turning the component's own object when no layout
 * object is set or it is gone.
 */
#include "game/merge/grades_stars_canvas.h"

namespace game {

void GradesStarsCanvas::describe(engine::Fields<GradesStarsCanvas>& f) {
    f.add("_layout", &GradesStarsCanvas::_layout, "the mark, turned to face the camera");
}

void GradesStarsCanvas::SetLayoutForward(const glm::vec3& forward) {
    engine::Object* layout = _layout.get();
    (layout ? layout : &object())->transform().setForward(forward);
}

ENGINE_REGISTER(GradesStarsCanvas)

}  // namespace game
