/*
 * Has a line of text painted and fits the picture to world units for the renderer on the same
 * object. Paint does all the work: awake runs it for the initial text, and SetText runs it again
 * only when the text differs.
 */
#include "game/merge/world_label.h"

#include <cstdio>

#include "engine/render/picture_renderer.h"

namespace game {

ENGINE_REGISTER(WorldLabel)

void WorldLabel::describe(engine::Fields<WorldLabel>& f) {
    f.add("_text", &WorldLabel::_text, "the line shown")
        .add("_height", &WorldLabel::_height, "height of the picture in world units")
        .add("_maxWidth", &WorldLabel::_maxWidth, "widest the picture may be, world units; 0 for no limit")
        .add("_font", &WorldLabel::_font, "font name, as the interface's texts take it")
        .add("_color", &WorldLabel::_color, "colour of the letters")
        .add("_outlineColor", &WorldLabel::_outlineColor, "colour of their stroke")
        .add("_outline", &WorldLabel::_outline, "stroke width as a share of the letters' height");
}

void WorldLabel::awake() { Paint(); }

void WorldLabel::SetText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    Paint();
}

void WorldLabel::Paint() {
    auto* renderer = object().getComponent<engine::PictureRenderer>();
    if (!renderer) {
        std::fprintf(stderr, "warning: %s: WorldLabel without a PictureRenderer shows nothing\n",
                     object().path().c_str());
        return;
    }
    const TextPicture picture = PaintTextPicture(_text, {_font, _color, _outlineColor, _outline});
    // A failed paint also hides the previous picture, and the next successful one switches the
    // renderer back on.
    renderer->setEnabled(!picture.name.empty());
    if (picture.name.empty()) return;
    renderer->picture = picture.name;
    // The width follows the picture's shape: 200 by 50 pixels at height 0.4 gives 1.6.
    float width = _height * picture.size.x / picture.size.y;
    float height = _height;
    // Both sides shrink by one factor to keep the shape: with a limit of 0.8, 1.6 by 0.4 becomes
    // 0.8 by 0.2. The height is scaled first because the factor needs the old width.
    if (_maxWidth > 0.f && width > _maxWidth) {
        height *= _maxWidth / width;
        width = _maxWidth;
    }
    renderer->size = {width, height};
}

}  // namespace game
