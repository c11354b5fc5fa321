// Squad pictures drawn offscreen from the shipped catalogue (SDL's offscreen
// driver, software GL): each is a figure on a transparent ground, types look
// different, the screen's framebuffer is left alone, and the new-unit
// panel's resolver picks them up once the 3D renderer runs.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <epoxy/gl.h>

#include "engine/assets/assets.h"
#include "engine/platform/window/window.h"
#include "engine/render/render.h"
#include "engine/ui/ui_renderer.h"
#include "game/types/units_container.h"
#include "game/ui/unit_icon_baker.h"
#include "game/ui/unit_picture.h"
#include "tests/support/fixture_helpers.h"

namespace game::testing {
namespace {

using testsupport::ContentRoot;

// The order is used below: the grade 0 pictures are stored in this order, so a picture's index
// also finds its type's name.
constexpr std::array kTypes{UnitType::Soldier, UnitType::Sniper, UnitType::Artillery, UnitType::Tank,
                            UnitType::Helicopter};

class UnitIcons : public ::testing::Test {
protected:
    // The window comes first because it brings the GL context that the renderer and the icon
    // drawing need. The issue handler is set before the catalogue is loaded, so a content problem
    // found while loading fails the test.
    void SetUp() override {
        std::string error;
        window_ = engine::Window::open({}, error);
        ASSERT_TRUE(window_) << error;
        library_ = &engine::installContent(engine_, ContentRoot());
        library_->setIssueHandler([](const engine::ContentIssue& issue) { ADD_FAILURE() << issue.text(); });
        catalogue_ = library_->loadRecord<UnitsContainer>("units/units.json");
        ASSERT_NE(catalogue_, nullptr);
        ui_ = engine_.addModule(std::make_unique<engine::UiRenderer>());
    }

    // The picture's pixels as stored in the atlas (rows from the bottom).
    std::vector<std::uint8_t> pixelsOf(const std::string& name) const {
        const engine::SpriteFrame* frame = ui_->sprites().find(name);
        std::vector<std::uint8_t> out;
        // An unknown name gives an empty vector, not a failure, so callers check that the frame
        // exists first.
        if (!frame) return out;
        const engine::SpriteAtlas& atlas = ui_->sprites();
        for (int y = 0; y < frame->pixelSize.y; ++y)
            for (int x = 0; x < frame->pixelSize.x; ++x) {
                // A pixel is packed with red in the highest byte and alpha in the lowest:
                // 0xff0000ff becomes the bytes 255, 0, 0, 255, which is opaque red.
                const std::uint32_t p = atlas.pixel(frame->pixelOrigin.x + x, frame->pixelOrigin.y + y);
                out.insert(out.end(),
                           {std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
            }
        return out;
    }

    // Declared first so it goes last: GL objects need the context.
    std::unique_ptr<engine::Window> window_;
    engine::Engine engine_;
    engine::ContentLibrary* library_ = nullptr;
    std::shared_ptr<UnitsContainer> catalogue_;
    engine::UiRenderer* ui_ = nullptr;
};

// Draws ten pictures, five types at grades 0 and 9, through one baker into the interface
// renderer's atlas, then reads them back from there.
TEST_F(UnitIcons, EveryTypeIsAFigureOnATransparentGroundAndTypesDiffer) {
    UnitIconBaker baker(*ui_);
    std::vector<std::vector<std::uint8_t>> pictures;
    for (UnitType type : kTypes)
        for (int grade : {0, 9}) {
            SCOPED_TRACE(UnitIconName(type, grade));
            ASSERT_TRUE(baker.Bake(*catalogue_, type, grade));
            const engine::SpriteFrame* frame = ui_->sprites().find(UnitIconName(type, grade));
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->pixelSize, glm::ivec2(UnitIconBaker::ICON_SIZE));
            std::vector<std::uint8_t> pixels = pixelsOf(UnitIconName(type, grade));
            int covered = 0;
            // Index 3 is the first pixel's alpha and each step of 4 goes to the next one, so this
            // counts the pixels that are more than half opaque.
            for (std::size_t i = 3; i < pixels.size(); i += 4) covered += pixels[i] > 128;
            const float coverage = float(covered) / float(pixels.size() / 4);
            // The lower bound catches a picture with nothing or only a speck in it, the upper one
            // a picture whose ground was filled in.
            EXPECT_GT(coverage, 0.04f);
            EXPECT_LT(coverage, 0.8f);
            const int last = UnitIconBaker::ICON_SIZE - 1;
            // Byte offsets of the four corner pixels: first and last of the first row, then first
            // and last of the last row. Adding 3 reaches the alpha, which must be exactly 0.
            for (int corner :
                 {0, last * 4, last * UnitIconBaker::ICON_SIZE * 4, (last * UnitIconBaker::ICON_SIZE + last) * 4})
                EXPECT_EQ(pixels[std::size_t(corner) + 3], 0) << "corner " << corner;
            // Only grade 0 is kept, one picture per type. The pixels are moved out, so this has to
            // stay their last use in the loop.
            if (grade == 0) pictures.push_back(std::move(pixels));
        }
    // Different squads: a tenth of the pixels or more differ clearly between
    // any two types.
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            int differing = 0;
            for (std::size_t i = 0; i < pictures[a].size(); i += 4) {
                // Sums the differences of the four channels, 0 to 1020 for a pixel. A shift of 30
                // in red, green and blue gives 90 and doesn't count; a shift of 40 gives 120 and
                // does.
                int d = 0;
                for (int c = 0; c < 4; ++c) d += std::abs(int(pictures[a][i + c]) - int(pictures[b][i + c]));
                differing += d > 96;
            }
            EXPECT_GT(differing, int(pictures[a].size() / 4 / 10))
                << UnitTypeName(kTypes[a]) << " vs " << UnitTypeName(kTypes[b]);
        }
    // The catalogue has no grade 99, so Bake reports failure and leaves no sprite under that name.
    EXPECT_FALSE(baker.Bake(*catalogue_, UnitType::Tank, 99));
    EXPECT_EQ(ui_->sprites().find(UnitIconName(UnitType::Tank, 99)), nullptr);
}

TEST_F(UnitIcons, DrawingLeavesTheScreenFramebufferAndViewportAlone) {
    // An offset viewport that differs from the 32x32 view, so a viewport left behind by the
    // drawing shows up in the checks at the end.
    glViewport(3, 5, 100, 120);
    glClearColor(0.2f, 0.4f, 0.6f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    engine::OffscreenView view(32, 32);
    // An object with nothing to draw must give a fully transparent image. It is also the baseline
    // that the tank's picture has to differ from.
    const engine::FrameImage empty = view.render(engine::Object("Nothing"));
    ASSERT_EQ(empty.rgba.size(), 32u * 32u * 4u);
    for (std::size_t i = 3; i < empty.rgba.size(); i += 4) ASSERT_EQ(empty.rgba[i], 0);
    const engine::FrameImage squad = view.render(catalogue_->GetUnitByTypeAndGrade(UnitType::Tank, 0)->root());
    EXPECT_NE(squad.rgba, empty.rgba);

    // Starts at -1 so that a query which writes nothing can't pass for framebuffer 0, the window's
    // own.
    GLint framebuffer = -1, viewport[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(viewport[0], 3);
    EXPECT_EQ(viewport[3], 120);
    std::uint8_t pixel[4];
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The colour cleared before the drawing is still there: 0.2 * 255 = 51 for red and 0.6 * 255 =
    // 153 for blue, with 2 either way for rounding.
    EXPECT_NEAR(pixel[0], 51, 2);
    EXPECT_NEAR(pixel[2], 153, 2);
}

TEST_F(UnitIcons, PanelPicturesAreDrawnOnFirstUseOnlyWhenTheRendererRuns) {
    // Only the interface renderer is installed so far, so the resolver answers with the star and
    // adds no squad picture to the atlas.
    const UnitPicture standIn = ResolveUnitPicture(*catalogue_, UnitPictureUse::Big, UnitType::Sniper, 3);
    EXPECT_EQ(standIn.Sprite, "star");
    EXPECT_EQ(ui_->sprites().find(UnitIconName(UnitType::Sniper, 3)), nullptr);

    engine::Window* w = window_.get();
    // The callback keeps a plain pointer to the window, which outlives the engine and its modules
    // by the order of the fixture's members.
    engine_.addModule(std::make_unique<engine::Renderer>([w] { return w->drawableSize(); }));
    // Both uses resolve to the same sprite name. Red and blue of the tint are 1, so those channels
    // of the picture are shown unchanged.
    for (UnitPictureUse use : {UnitPictureUse::Big, UnitPictureUse::Cropped}) {
        const UnitPicture drawn = ResolveUnitPicture(*catalogue_, use, UnitType::Sniper, 3);
        EXPECT_EQ(drawn.Sprite, "unit_Sniper_3");
        EXPECT_EQ(drawn.Tint.r, 1.f);
        EXPECT_EQ(drawn.Tint.b, 1.f);
    }
    // Adding to the atlas raises its revision, so an equal number after another call proves that
    // nothing was drawn or stored again.
    const std::uint64_t revision = ui_->sprites().revision();
    ResolveUnitPicture(*catalogue_, UnitPictureUse::Big, UnitType::Sniper, 3);
    EXPECT_EQ(ui_->sprites().revision(), revision) << "a drawn picture is reused, not drawn again";
}

// Needs no window or engine: the atlas is generated and read back directly, so this is a plain
// TEST outside the fixture.
TEST(SpriteAtlasAdd, GrowsUpwardsKeepingEarlierPicturesAndRepaintsANameInPlace) {
    engine::SpriteAtlas atlas = engine::SpriteAtlas::generate();
    const std::uint32_t starPixel = atlas.pixel(90, 90);
    // A copy, because the atlas updates its own frame as it grows and the old coordinates are
    // needed for comparison.
    const engine::SpriteFrame star = *atlas.find("star");
    const int height = atlas.height();
    std::vector<std::uint8_t> red(300 * 200 * 4, 0), blue(300 * 200 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
        blue[i + 2] = 255;
        blue[i + 3] = 255;
    }
    red[3] = 0;  // the top-left pixel, to see the rows land bottom-up
    for (const char* name : {"a", "b", "c"}) atlas.add(name, 300, 200, red);
    EXPECT_GT(atlas.height(), height);
    EXPECT_EQ(atlas.pixel(90, 90), starPixel);
    EXPECT_EQ(atlas.find("star")->pixelOrigin, star.pixelOrigin);
    // A coordinate is the pixel position divided by the atlas height. A top edge at pixel 100 is
    // 0.5 in an atlas 200 high and 0.25 in one 400 high, though the picture hasn't moved.
    EXPECT_LT(atlas.find("star")->uvMax.y, star.uvMax.y) << "coordinates follow the taller atlas";
    const engine::SpriteFrame c = *atlas.find("c");
    EXPECT_GE(c.pixelOrigin.y, atlas.find("a")->pixelOrigin.y + 200) << "the third picture opens a new shelf";
    // Source rows run from the top and atlas rows from the bottom, so the first source pixel lands
    // 199 rows above the origin, with its alpha of 0 in the low byte. The origin itself holds the
    // first pixel of the last source row, which is opaque red.
    EXPECT_EQ(atlas.pixel(c.pixelOrigin.x, c.pixelOrigin.y + 199) & 0xff, 0u);
    EXPECT_EQ(atlas.pixel(c.pixelOrigin.x, c.pixelOrigin.y), 0xff0000ffu);
    EXPECT_FLOAT_EQ(c.uvMax.y, float(c.pixelOrigin.y + 200) / float(atlas.height()));

    const std::uint64_t revision = atlas.revision();
    const int grown = atlas.height();
    // The same name at the same size reuses its rectangle: height and origin stay, the pixels turn
    // from red to opaque blue, and the revision rises to show that the contents changed.
    atlas.add("c", 300, 200, blue);
    EXPECT_EQ(atlas.height(), grown);
    EXPECT_EQ(atlas.find("c")->pixelOrigin, c.pixelOrigin);
    EXPECT_EQ(atlas.pixel(c.pixelOrigin.x, c.pixelOrigin.y), 0x0000ffffu);
    EXPECT_GT(atlas.revision(), revision);
}

}  // namespace
}  // namespace game::testing
