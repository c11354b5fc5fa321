// Layout, hit testing through canvas groups and button clicks fed through
// the engine's input, on an interface tree read from a content file.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/content_library.h"
#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "engine/ui/sprite_runs.h"
#include "engine/ui/ui.h"

namespace {

using engine::Object;

// Portrait board panel: a top bar stretched across the width, a button
// pinned to the bottom with a label, and a popup under a canvas group.
const char* kPanel = R"({"objects": [{
  "name": "Canvas",
  "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
                 {"type": "RectTransform"}],
  "children": [
    {"name": "Top", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [-40, 200], "position": [0, -20]},
      {"type": "Image", "touchTarget": false}]},
    {"name": "Play", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "size": [400, 160], "position": [0, 100]},
      {"type": "Image", "shape": "Rounded", "cornerRadius": 40},
      {"type": "Button"}],
     "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "Text", "text": "PLAY", "font": "DejaVuSans-Bold"}]}]},
    {"name": "Popup", "components": [
      {"type": "RectTransform", "size": [600, 600]},
      {"type": "CanvasGroup"},
      {"type": "Image"}],
     "children": [{"name": "Ok", "components": [
        {"type": "RectTransform", "size": [200, 100], "position": [0, -150]},
        {"type": "Image"}, {"type": "Button"}]}]}
  ]}]})";

// Builds the tree from kPanel in a fresh engine with input, UI and content modules, and runs a
// first frame at 1080 by 1920, where a canvas unit is a pixel. The members are public because the
// case table of the hit test reaches them through a UiTest&, which protected access from a derived
// test class would not allow.
class UiTest : public ::testing::Test {
public:
    UiTest() {
        input = engine.addModule(std::make_unique<engine::Input>());
        ui = engine.addModule(std::make_unique<engine::UiInput>());
        content = engine.addModule(std::make_unique<engine::ContentLibrary>(std::filesystem::temp_directory_path()));
        // Set before the panel is built, so that an issue reported while reading it fails the test
        // rather than passing unnoticed.
        content->setIssueHandler([](const engine::ContentIssue& issue) { ADD_FAILURE() << issue.message; });
        for (auto& root : content->buildObjects(engine::parseJson(kPanel, "panel.json")))
            engine.scenes().activeScene().addRoot(std::move(root));
        canvas = engine.scenes().find("Canvas");
        setScreen({1080, 1920});
    }
    // Keeps the size used for raycasts and the one Input knows the same, then runs a frame so that
    // the modules work with it.
    void setScreen(glm::ivec2 size) {
        screen = size;
        input->setScreenSize(size);
        engine.runFrame(1.f / 60.f);
    }
    Object* find(const std::string& path) { return canvas->findChild(path); }
    template <class T>
    T* get(const std::string& path) {
        // The path is relative to the canvas and has to exist, since the object found is used
        // without a check.
        return find(path)->getComponent<T>();
    }
    engine::UiHit hitAt(glm::vec2 p) { return engine::UiRaycaster::raycast(p, screen); }
    std::string hitName(glm::vec2 p) {
        const engine::UiHit hit = hitAt(p);
        return hit ? hit.graphic->object().name() : "";
    }
    // A full tap: down in one frame, up in the next.
    void tap(glm::vec2 down, glm::vec2 up) {
        input->pointerDown(down);
        engine.runFrame(1.f / 60.f);
        input->pointerUp(up);
        engine.runFrame(1.f / 60.f);
    }
    void tap(glm::vec2 at) { tap(at, at); }
    glm::vec2 centre(const std::string& path) {
        glm::vec2 c[4];
        // Corners 0 and 2 are diagonal, so their midpoint is the centre even when the rectangle is
        // rotated.
        get<engine::RectTransform>(path)->screenCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }

    engine::Engine engine;
    engine::Input* input = nullptr;
    engine::UiInput* ui = nullptr;
    engine::ContentLibrary* content = nullptr;
    Object* canvas = nullptr;
    glm::ivec2 screen{0};
};

TEST_F(UiTest, LayoutFollowsAnchorsAtTwoWindowSizes) {
    struct Case {
        glm::ivec2 screen;
        float scale;  // screen pixels per canvas unit, matching the width
    };
    // With matchWidthOrHeight at 0 the height plays no part: 720 / 1080 = 0.667, although 1560 /
    // 1920 would be 0.8125.
    for (const Case& c : {Case{{1080, 1920}, 1.f}, Case{{720, 1560}, 720.f / 1080.f}}) {
        SCOPED_TRACE(c.screen.x);
        setScreen(c.screen);
        EXPECT_FLOAT_EQ(canvas->getComponent<engine::Canvas>()->scaleFactor(c.screen), c.scale);
        glm::vec2 top[4], play[4];
        // Corners run bottom-left, bottom-right, top-right, top-left, with y growing upwards. The
        // checks below depend on that order.
        get<engine::RectTransform>("Top")->screenCorners(top);
        get<engine::RectTransform>("Play")->screenCorners(play);
        const float w = static_cast<float>(c.screen.x), h = static_cast<float>(c.screen.y);
        // Stretched across the width with 20 units of margin, hanging 20 units below the top.
        EXPECT_NEAR(top[0].x, 20.f * c.scale, 1e-3f);
        // At a width of 720 the margin is 20 * 0.667 = 13.3 pixels, so the right edge belongs at
        // 706.7.
        EXPECT_NEAR(top[2].x, w - 20.f * c.scale, 1e-3f);
        EXPECT_NEAR(top[2].y, h - 20.f * c.scale, 1e-3f);
        EXPECT_NEAR(top[2].y - top[0].y, 200.f * c.scale, 1e-3f);
        // Pinned to the bottom centre by its bottom edge.
        EXPECT_NEAR(play[0].y, 100.f * c.scale, 1e-3f);
        EXPECT_NEAR((play[0].x + play[1].x) * 0.5f, w * 0.5f, 1e-3f);
        EXPECT_NEAR(play[1].x - play[0].x, 400.f * c.scale, 1e-3f);
        // The label stretches over its button.
        glm::vec2 labelCorners[4];
        get<engine::RectTransform>("Play/Label")->screenCorners(labelCorners);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(glm::distance(labelCorners[i], play[i]), 0.f, 1e-3f);
    }
}

TEST_F(UiTest, MatchingHeightAndRotationAndScale) {
    auto* c = canvas->getComponent<engine::Canvas>();
    c->matchWidthOrHeight = 1.f;
    // Matching the height gives 960 / 1920 = 0.5; the width would have given 1440 / 1080 = 1.33.
    EXPECT_FLOAT_EQ(c->scaleFactor({1440, 960}), 0.5f);
    c->matchWidthOrHeight = 0.5f;  // halfway in log space: the geometric mean of 2 and 0.5
    // The width ratio is 2160 / 1080 = 2 and the height ratio 960 / 1920 = 0.5, and sqrt(2 * 0.5)
    // = 1.
    EXPECT_NEAR(c->scaleFactor({2160, 960}), 1.f, 1e-5f);

    auto* rt = get<engine::RectTransform>("Popup/Ok");
    rt->rotation = 90.f;
    rt->scale = {2.f, 1.f};
    // At the reference size both ratios are 1, so the scale is 1 whatever the match value left
    // above, and the points below can be given in canvas units.
    setScreen({1080, 1920});
    // Rotated a quarter turn about its pivot and doubled along its own x: 400 tall, 100 wide.
    const glm::vec2 pivot = glm::vec2(540.f, 960.f - 150.f);
    // The half extents are now 50 across and 200 up. The point 190 up is inside only because of
    // the turn and the doubling, 90 to the side would be inside without the turn, and 45 is within
    // the narrow side.
    EXPECT_TRUE(rt->containsScreenPoint(pivot + glm::vec2(0.f, 190.f)));
    EXPECT_FALSE(rt->containsScreenPoint(pivot + glm::vec2(90.f, 0.f)));
    EXPECT_TRUE(rt->containsScreenPoint(pivot + glm::vec2(45.f, 0.f)));
}

TEST_F(UiTest, HitTestFindsTheTopmostTouchTarget) {
    // The points are worked out before a case changes the tree. Ok lies 100 to 200 units below the
    // popup's centre, so 200 above it hits the popup alone.
    const glm::vec2 ok = centre("Popup/Ok"), popup = centre("Popup") + glm::vec2(0.f, 200.f), play = centre("Play");
    const glm::vec2 topBar = centre("Top"), empty{50.f, 900.f};
    struct Case {
        const char* what;
        std::function<void(UiTest&)> setUp;
        glm::vec2 point;
        std::string expected;
    };
    const Case cases[] =
        {
            {"child above parent", [](UiTest&) {}, ok, "Ok"},
            {"parent around child", [](UiTest&) {}, popup, "Popup"},
            {"text is no touch target", [](UiTest&) {}, play, "Play"},
            {"image that is no touch target", [](UiTest&) {}, topBar, ""},
            {"nothing there", [](UiTest&) {}, empty, ""},
            {"group not blocking", [](UiTest& t) { t.get<engine::CanvasGroup>("Popup")->blocksTouches = false; }, ok,
             ""},
            {"group at alpha 0 still blocks", [](UiTest& t) { t.get<engine::CanvasGroup>("Popup")->alpha = 0.f; }, ok,
             "Ok"},
            {"inactive subtree", [](UiTest& t) { t.find("Popup")->setActive(false); }, ok, ""},
            {"disabled graphic", [](UiTest& t) { t.get<engine::Image>("Popup/Ok")->setEnabled(false); }, ok, "Popup"},
            {"canvas with a higher order wins",
             [](UiTest& t) {
        // A second root canvas with a full-screen image. Its order of 5 puts it above the panel,
        // whose canvas keeps the default order.
        Object* overlay = t.engine.scenes().activeScene().createObject("Overlay");
        overlay->addComponent<engine::Canvas>()->sortOrder = 5;
        Object* cover = overlay->createChild("Cover");
        auto* rt = cover->addComponent<engine::RectTransform>();
        rt->anchorMin = {0.f, 0.f};
        rt->anchorMax = {1.f, 1.f};
        rt->size = {0.f, 0.f};
        cover->addComponent<engine::Image>();
             },
             ok, "Cover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiTest& self = *this;
        c.setUp(self);
        // No frame runs between the change and this check, so the hit test has to read the
        // components as they are now, not a state kept from the last frame.
        EXPECT_EQ(hitName(c.point), c.expected);
        EXPECT_EQ(ui->isOverUi(c.point), !c.expected.empty());
        // Undo what the case changed.
        find("Popup")->setActive(true);
        // The properties are put back after each case, whichever it changed, so the cases do not
        // depend on their order.
        get<engine::CanvasGroup>("Popup")->blocksTouches = true;
        get<engine::CanvasGroup>("Popup")->alpha = 1.f;
        get<engine::Image>("Popup/Ok")->setEnabled(true);
        // Only one case creates the overlay. Left in place, it would cover the points of the cases
        // after it.
        if (Object* overlay = engine.scenes().find("Overlay")) engine.destroy(overlay);
    }
}

TEST_F(UiTest, ButtonClicksThroughTheInputPath) {
    int playClicks = 0, okClicks = 0;
    // The counters are locals captured by reference, so no click may arrive after the test body
    // has returned. They add up over the whole test.
    get<engine::Button>("Play")->clicked.subscribe([&] { ++playClicks; });
    get<engine::Button>("Popup/Ok")->clicked.subscribe([&] { ++okClicks; });
    const glm::vec2 play = centre("Play"), ok = centre("Popup/Ok"), outside{50.f, 900.f};

    tap(play);
    EXPECT_EQ(playClicks, 1);
    tap(play, outside);  // slid off before letting go
    tap(outside, play);  // went down elsewhere
    EXPECT_EQ(playClicks, 1);

    get<engine::Button>("Play")->interactable = false;
    tap(play);
    EXPECT_EQ(playClicks, 1);

    // Switches off the button through its parent group, while the button's own interactable stays
    // true.
    get<engine::CanvasGroup>("Popup")->interactable = false;
    tap(ok);
    EXPECT_EQ(okClicks, 0);
    get<engine::CanvasGroup>("Popup")->interactable = true;
    // A count of 1 also shows that the tap made while the group was off was dropped, not held back
    // until now.
    tap(ok);
    EXPECT_EQ(okClicks, 1);
}

TEST_F(UiTest, PressedAndDisabledLooks) {
    auto* play = get<engine::Button>("Play");
    const glm::vec2 at = centre("Play");
    input->pointerDown(at);
    engine.runFrame(1.f / 60.f);
    EXPECT_TRUE(play->pressed());
    EXPECT_EQ(play->tint(true), play->pressedColor);
    engine.runFrame(1.f / 60.f);  // the pressed scale shrinks the button about its pivot
    glm::vec2 c[4];
    get<engine::RectTransform>("Play")->screenCorners(c);
    // Play is 400 units wide at a scale of 1, so the width on screen is the pressed scale times
    // 400.
    EXPECT_NEAR(c[1].x - c[0].x, 400.f * play->pressedScale, 1e-3f);

    input->pointerMove({50.f, 900.f});
    engine.runFrame(1.f / 60.f);
    EXPECT_FALSE(play->pressed());  // the look follows the finger off the button
    input->pointerUp({50.f, 900.f});
    engine.runFrame(1.f / 60.f);
    EXPECT_EQ(play->tint(true), play->normalColor);
    // Either one is enough for the disabled look: false as the argument, or the button's own
    // interactable switched off, even when the argument is true.
    EXPECT_EQ(play->tint(false), play->disabledColor);
    play->interactable = false;
    EXPECT_EQ(play->tint(true), play->disabledColor);
}

TEST_F(UiTest, ButtonDestroyedWhileHeldIsForgotten) {
    input->pointerDown(centre("Play"));
    engine.runFrame(1.f / 60.f);
    // The pointer is still down here, so the UI input may be holding on to the button when it goes
    // away.
    engine.destroy(find("Play"));
    input->pointerUp({540.f, 100.f});
    engine.runFrame(1.f / 60.f);  // must not touch the destroyed button
    // This was the middle of Play, which spanned y = 100 to 260. Nothing else lies there, as the
    // popup starts at y = 660.
    EXPECT_FALSE(ui->isOverUi({540.f, 180.f}));
}

// Canvases enable in an order unlike the hierarchy's; the draw order is by
// sortOrder, then depth-first over the active scene and then the persistent
// one, and leaves out nested and disabled canvases.
TEST(CanvasDrawOrderTest, SortOrderThenHierarchyWhateverTheEnableOrder) {
    engine::Engine engine;
    engine::Scene& active = engine.scenes().activeScene();
    auto addCanvas = [](Object* o, int sortOrder = 0) { o->addComponent<engine::Canvas>()->sortOrder = sortOrder; };
    // Gets its canvas first but belongs to the persistent scene, so it has to come after the
    // active scene's canvases of equal order.
    Object* kept = engine.scenes().persistentScene().createObject("Kept");
    addCanvas(kept);
    Object* later = active.createObject("Later");
    addCanvas(later);
    Object* holder = active.createObject("Holder");
    // The objects above it have no canvas of their own, so the walk has to go through them to find
    // this one.
    Object* deep = holder->createChild("Mid")->createChild("Deep");
    addCanvas(deep);
    addCanvas(deep->createChild("Nested"));
    Object* first = active.createObject("First");
    first->setSiblingIndex(0);
    addCanvas(first);
    Object* top = active.createObject("Top");
    top->setSiblingIndex(0);
    addCanvas(top, 3);
    Object* under = active.createObject("Under");
    addCanvas(under, -1);
    Object* off = active.createObject("Off");
    off->setSiblingIndex(0);
    addCanvas(off);
    off->getComponent<engine::Canvas>()->setEnabled(false);

    std::vector<std::string> order;
    for (const engine::Canvas* c : engine::UiRaycaster::canvasesInDrawOrder()) order.push_back(c->object().name());
    // After the moves the active scene's roots are Off, Top, First, Later, Holder, Under. Off is
    // disabled and Nested sits inside Deep, so both drop out. Order -1 puts Under first and 3 puts
    // Top last; the rest have order 0 and keep the hierarchy's order, with Kept behind them.
    EXPECT_EQ(order, (std::vector<std::string>{"Under", "First", "Later", "Deep", "Kept", "Top"}));
}

TEST(SpriteAtlasTest, EveryPictureIsPaintedInsideItsCell) {
    const engine::SpriteAtlas atlas = engine::SpriteAtlas::generate();
    for (const char* name : {"button", "coin", "star", "lock", "rocket", "sound_on", "sound_off", "vibration_on",
                             "vibration_off", "finger", "circle"}) {
        SCOPED_TRACE(name);
        const engine::SpriteFrame* frame = atlas.find(name);
        ASSERT_NE(frame, nullptr);
        // Adding 0.5 rounds to the nearest pixel. The conversion to int cuts off the fraction, so
        // a product that came out as 127.999 would otherwise land one pixel short.
        const glm::ivec2 origin(frame->uvMin * glm::vec2(atlas.width(), atlas.height()) + 0.5f);
        int covered = 0;
        for (int y = 0; y < frame->pixelSize.y; ++y)
            for (int x = 0; x < frame->pixelSize.x; ++x)
                covered += (atlas.pixel(origin.x + x, origin.y + y) & 0xFF) > 128;
        const int area = frame->pixelSize.x * frame->pixelSize.y;
        // Rules out a cell left almost empty as well as one filled to the last pixel.
        EXPECT_GT(covered, area / 10);
        EXPECT_LT(covered, area);
        // The padding around the cell stays clear, so filtering never bleeds between pictures.
        EXPECT_EQ(atlas.pixel(origin.x - 1, origin.y - 1) & 0xFF, 0u);
    }
    EXPECT_EQ(atlas.find("no_such_picture"), nullptr);
    // Generating the atlas a second time has to give the same pixels.
    EXPECT_EQ(engine::SpriteAtlas::generate().pixels(), atlas.pixels());
}

// The atlas the game starts with is the one baked at build time; it must be
// the painting, pixel for pixel.
TEST(SpriteAtlasTest, TheBakedPicturesAreThePaintedOnes) {
    const engine::SpriteAtlas baked = engine::SpriteAtlas::generate(), painted = engine::SpriteAtlas::paint();
    ASSERT_EQ(baked.width(), painted.width());
    ASSERT_EQ(baked.height(), painted.height());
    // Compared inside EXPECT_TRUE, so a mismatch is reported without printing the pixel data.
    EXPECT_TRUE(baked.pixels() == painted.pixels());
    EXPECT_EQ(baked.names(), painted.names());
}

TEST(SpriteRunsTest, PacksAndUnpacksRunsAndRefusesPacketsThatDoNotFit) {
    // Long runs, single pixels and a run longer than one packet holds.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 300; ++i) rgba.insert(rgba.end(), {0, 0, 0, 0});
    // These differ in their first byte, so no two neighbours can be joined into a run.
    for (int i = 0; i < 5; ++i) rgba.insert(rgba.end(), {std::uint8_t(i), 9, 9, 255});
    rgba.insert(rgba.end(), {7, 7, 7, 7});
    const std::string packed = engine::detail::packSpriteRuns(rgba);
    // There are 306 pixels in 1224 bytes, so the packed form has to take less than one byte a
    // pixel. The 300 equal ones make that possible.
    EXPECT_LT(packed.size(), rgba.size() / 4);
    // Has to have its full size beforehand: the unpacker fills the buffer it is given and takes
    // the expected number of pixels from its size.
    std::vector<std::uint8_t> back(rgba.size());
    ASSERT_TRUE(
        engine::detail::unpackSpriteRuns(reinterpret_cast<const unsigned char*>(packed.data()), packed.size(), back));
    EXPECT_EQ(back, rgba);
    const struct {
        const char* name;
        std::string bytes;
        std::size_t pixels;
    } bad[] = {
        {"a run past the end", std::string("\x83\1\2\3\4", 5), 2},
        {"a run missing its pixel", std::string("\x81\1\2", 3), 2},
        {"pixels as they are, cut short", std::string("\x01\1\2\3\4\5", 6), 2},
        {"too few pixels", std::string("\x80\1\2\3\4", 5), 2},
    };
    // With 2 pixels the buffer holds 8 bytes. Packets that would yield more, yield fewer or end in
    // the middle of a pixel have to be refused with false.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> out(c.pixels * 4);
        EXPECT_FALSE(engine::detail::unpackSpriteRuns(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                      c.bytes.size(), out));
    }
}

}  // namespace
