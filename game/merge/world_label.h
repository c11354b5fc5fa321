#pragma once
// A line of text standing in the world, drawn by the picture renderer on the
// same object: the grade on a squad's badge, a price on the board. The
// label keeps its letters' height in world units and its text's own width,
// narrowed to `_maxWidth` when it would be wider.
#include <string>

#include "engine/core/object.h"
#include "game/merge/text_picture.h"

namespace game {

class WorldLabel : public engine::Component {
    ENGINE_REFLECTED(WorldLabel)
public:
    static void describe(engine::Fields<WorldLabel>& f);

    const std::string& Text() const { return _text; }
    void SetText(const std::string& text);

protected:
    void awake() override;

private:
    void Paint();

    std::string _text;
    float _height = 0.4f;
    float _maxWidth = 0.f;  // 0: as wide as the text
    std::string _font = TextPictureStyle{}.font;
    engine::Color _color = TextPictureStyle{}.color;
    engine::Color _outlineColor = TextPictureStyle{}.outlineColor;
    float _outline = TextPictureStyle{}.outline;
};

}  // namespace game
