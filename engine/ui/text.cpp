/*
 * Registers the label type and describes its authored fields, tying each name to its member and a
 * help text, after taking in the description of its base, Graphic; a field left out of describe()
 * is not described here.
 */
#include "engine/ui/text.h"

namespace engine {

ENGINE_REGISTER(Text)

void Text::describe(Fields<Text>& f) {
    f.base<Graphic>();
    f.add("text", &Text::text, "the label's text (UTF-8; \\n breaks lines)");
    f.add("font", &Text::font, "font file name without .ttf, e.g. DejaVuSans-Bold");
    f.add("fontSize", &Text::fontSize, "size in canvas units");
    f.add("alignment", &Text::alignment, "placement of the text block inside the rectangle");
    f.add("outlineColor", &Text::outlineColor, "colour of the outline");
    f.add("outlineWidth", &Text::outlineWidth, "outline thickness in canvas units; 0 for none");
    f.add("lineSpacing", &Text::lineSpacing, "line distance as a multiple of the font's line height");
}

}  // namespace engine
