/*
 * Exposes a textured quad's settings as described fields and keeps it in the live list while it is
 * enabled. It draws nothing itself: the renderer walks all() each frame and turns the fields into
 * sprites.
 */
#include "engine/render/picture_renderer.h"

namespace engine {

ENGINE_REGISTER(PictureRenderer)

void PictureRenderer::describe(Fields<PictureRenderer>& f) {
    f.base<Component>();
    f.add("picture", &PictureRenderer::picture, "name of a registered picture");
    f.add("tint", &PictureRenderer::tint, "colour multiplied into the picture");
    f.add("size", &PictureRenderer::size, "width and height in world units");
    f.add("facing", &PictureRenderer::facing,
          "Camera: always faces the camera; Object: lies in the object's x-y plane");
    f.add("fill", &PictureRenderer::fill, "share of the width shown, from the left, 0..1");
    f.add("additive", &PictureRenderer::additive, "adds light instead of covering");
    f.add("sortOrder", &PictureRenderer::sortOrder, "higher draws later among pictures");
}

// The live list holds bare pointers, so one left behind here would dangle in the next frame's
// walk.
PictureRenderer::~PictureRenderer() { detail::LiveList<PictureRenderer>::leave(liveSlot_); }

void PictureRenderer::onDisable() { detail::LiveList<PictureRenderer>::leave(liveSlot_); }

void PictureRenderer::onEnable() { detail::LiveList<PictureRenderer>::join(this, liveSlot_); }

}  // namespace engine
