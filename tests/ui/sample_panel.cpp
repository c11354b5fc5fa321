/*
 * Builds an interface tree in code, in the active scene of the current engine, and returns plain
 * pointers to the parts a caller may want to measure or change. Small helpers add one component to
 * an object and set its fields, and larger ones combine them into shadows and buttons. Siblings
 * are drawn in the order they are created, so the order of the calls is the layering, from the
 * ground up. An Engine has to exist before the call, and the scene owns the objects, so the
 * pointers last no longer than they do.
 */
#include "sample_panel.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

namespace {

using engine::Color;
using engine::Image;
using engine::ImageShape;
using engine::Object;
using engine::RectTransform;
using engine::Text;

RectTransform* place(Object* o, glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec2 pivot = {0.5f, 0.5f}) {
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->size = size;
    rt->position = position;
    rt->pivot = pivot;
    return rt;
}

// With the anchors on opposite corners, size is added to the parent's own size, so -2 * inset
// leaves that inset on each side: 8 units in a 780 by 64 track give 764 by 48.
RectTransform* stretch(Object* o, glm::vec2 inset = {0.f, 0.f}) {
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = {0.f, 0.f};
    rt->anchorMax = {1.f, 1.f};
    rt->size = -2.f * inset;
    return rt;
}

Image* rounded(Object* o, Color color, float radius, float shade = 0.f) {
    auto* image = o->addComponent<Image>();
    image->color = color;
    image->shape = ImageShape::Rounded;
    image->cornerRadius = radius;
    image->shade = shade;
    return image;
}

Text* label(Object* o, const std::string& text, float size, Color outline, engine::TextAlignment alignment) {
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->font = "DejaVuSans-Bold";
    t->fontSize = size;
    t->alignment = alignment;
    t->outlineColor = outline;
    t->outlineWidth = size * 0.08f;
    return t;
}

// A soft shadow drawn before (so below) the element it belongs to.
void shadow(Object* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 position, float radius) {
    Object* s = parent->createChild("Shadow");
    // Reaches 4 units past the element on each side and is then moved down 12, so 16 units show
    // below it. The radius grows by the same 4 to keep the corners parallel.
    place(s, anchor, size + glm::vec2(8.f), position + glm::vec2(0.f, -12.f));
    Image* image = rounded(s, {0.02f, 0.04f, 0.1f, 0.45f}, radius + 4.f);
    image->softness = 18.f;
    // Images take touches by default. Left on, the part that sticks out would catch touches beside
    // the element.
    image->touchTarget = false;
}

engine::Button* button(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                       Color body, Color outline, const std::string& caption, float captionSize) {
    const float radius = size.y * 0.32f;
    shadow(parent, anchor, size, position, radius);
    Object* o = parent->createChild(name);
    place(o, anchor, size, position);
    rounded(o, body, radius, 0.28f);
    auto* b = o->addComponent<engine::Button>();
    Object* gloss = o->createChild("Gloss");
    // The pivot is at the top centre, so the gloss hangs 12 units below the button's upper edge,
    // with 14 units free at each side.
    place(gloss, {0.5f, 1.f}, {size.x - 28.f, size.y * 0.42f}, {0.f, -12.f}, {0.5f, 1.f});
    Image* glossImage = rounded(gloss, {1.f, 1.f, 1.f, 0.2f}, radius - 10.f);
    // The gloss lies above the body, so as a touch target it would be found by the hit test
    // instead of the button's own image.
    glossImage->touchTarget = false;
    Object* text = o->createChild("Label");
    stretch(text, {20.f, 0.f});
    label(text, caption, captionSize, outline, engine::TextAlignment::Center);
    return b;
}

}  // namespace

SamplePanel buildSamplePanel() {
    SamplePanel panel;
    Object* root = engine::Engine::current().scenes().activeScene().createObject("Canvas");
    root->addComponent<engine::Canvas>();
    root->addComponent<RectTransform>();
    panel.canvas = root;

    // Stand-in for the 3D view, so the screenshot shows the panel over a battlefield colour.
    Object* ground = root->createChild("Ground");
    stretch(ground);
    Image* groundImage = ground->addComponent<Image>();
    groundImage->color = {0.42f, 0.66f, 0.34f, 1.f};
    groundImage->shade = 0.35f;
    groundImage->touchTarget = false;

    // Money: a dark pill with a coin and a bold outlined number.
    const glm::vec2 top{0.5f, 1.f};
    shadow(root, top, {460.f, 120.f}, {0.f, -130.f}, 60.f);
    Object* money = root->createChild("Money");
    place(money, top, {460.f, 120.f}, {0.f, -130.f});
    rounded(money, {0.1f, 0.12f, 0.2f, 0.82f}, 60.f);
    Object* coin = money->createChild("Coin");
    place(coin, {0.f, 0.5f}, {132.f, 132.f}, {40.f, 0.f});
    coin->addComponent<Image>()->sprite = "coin";
    Object* amount = money->createChild("Amount");
    stretch(amount);
    amount->getComponent<RectTransform>()->anchorMin = {0.f, 0.f};
    // Makes room for the coin, which ends at 40 + 66 = 106. The label is 460 - 150 = 310 wide and
    // its centre moves from 230 to 280, so it spans 125 to 435 of the pill.
    amount->getComponent<RectTransform>()->size = {-150.f, 0.f};
    amount->getComponent<RectTransform>()->position = {50.f, 0.f};
    panel.money = label(amount, "12 450", 72.f, {0.05f, 0.05f, 0.1f, 1.f}, engine::TextAlignment::Center);

    // Level progress: a track, a warm fill and a star at its end.
    Object* caption = root->createChild("LevelCaption");
    place(caption, top, {600.f, 80.f}, {0.f, -270.f});
    label(caption, "LEVEL 7", 56.f, {0.1f, 0.12f, 0.2f, 1.f}, engine::TextAlignment::Center);
    Object* track = root->createChild("Progress");
    place(track, top, {780.f, 64.f}, {0.f, -350.f});
    rounded(track, {0.08f, 0.1f, 0.16f, 0.75f}, 32.f);
    Object* fill = track->createChild("Fill");
    stretch(fill, {8.f, 8.f});
    panel.fill = rounded(fill, {1.f, 0.78f, 0.16f, 1.f}, 24.f, 0.3f);
    panel.fill->fillMethod = engine::FillMethod::Horizontal;
    // The render test samples this bar at 0.4 and 0.8 of its width, so the amount has to stay
    // between the two.
    panel.fill->fillAmount = 0.62f;
    Object* star = track->createChild("Star");
    place(star, {1.f, 0.5f}, {124.f, 124.f}, {0.f, 4.f});
    star->addComponent<Image>()->sprite = "star";

    // The two board buttons.
    const glm::vec2 bottom{0.5f, 0.f};
    // The leading spaces push the number right of the coin added below, which spans 62 to 158 from
    // the button's left edge.
    panel.buy = button(root, "Buy", bottom, {420.f, 170.f}, {-250.f, 200.f}, {0.2f, 0.62f, 1.f, 1.f},
                       {0.05f, 0.2f, 0.45f, 1.f}, "     150", 64.f);
    Object* price = panel.buy->object().createChild("Coin");
    place(price, {0.f, 0.5f}, {96.f, 96.f}, {110.f, 0.f});
    price->addComponent<Image>()->sprite = "coin";
    panel.battle = button(root, "Battle", bottom, {420.f, 170.f}, {250.f, 200.f}, {0.36f, 0.82f, 0.26f, 1.f},
                          {0.08f, 0.3f, 0.06f, 1.f}, "BATTLE", 66.f);
    return panel;
}

}  // namespace uitest
