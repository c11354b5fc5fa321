// Text layout on FreeType and finding fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/ui/font_library.h"

namespace {

struct Bounds {
    // Starts inside out, so the first quad sets both corners. If no quad matches, min stays above
    // max.
    glm::vec2 min{1e9f}, max{-1e9f};
};

Bounds boundsOf(const engine::TextLayoutResult& r, bool outline) {
    Bounds b;
    for (const auto& q : r.quads) {
        if (q.outline != outline) continue;
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

TEST(TextTest, AlignmentPlacesTheBlockInsideTheBox) {
    engine::FontLibrary fonts;
    engine::Font* font = fonts.font("DejaVuSans-Bold");
    ASSERT_NE(font, nullptr) << fonts.error("DejaVuSans-Bold");
    const glm::vec2 box(600.f, 200.f);
    using A = engine::TextAlignment;
    struct Case {
        A alignment;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    for (const Case& c :
         {Case{A::UpperLeft, 0, 0}, Case{A::Center, 1, 1}, Case{A::LowerRight, 2, 2}, Case{A::Upper, 1, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const auto laid = font->layout("12 450", 64, 0, 1.f, c.alignment, box);
        ASSERT_FALSE(laid.quads.empty());
        const Bounds b = boundsOf(laid, false);
        const float slackX = box.x - (b.max.x - b.min.x);
        // Compares the ink's left edge, middle or right edge with the same place in the box. The
        // tolerance of 8 allows for the blank space glyphs carry at their sides.
        const float x = c.column == 0 ? b.min.x : c.column == 1 ? (b.min.x + b.max.x) * 0.5f : b.max.x;
        const float expectedX = c.column == 0 ? 0.f : c.column == 1 ? box.x * 0.5f : box.x;
        EXPECT_NEAR(x, expectedX, 8.f) << "slack " << slackX;
        // The ink's nearest edge sits close inside the box edge it is aligned to.
        const float gap = c.row == 0   ? box.y - b.max.y
                          : c.row == 2 ? b.min.y
                                       : std::abs((b.min.y + b.max.y - box.y) * 0.5f);
        // For the middle row, gap is the distance between the two centres and cannot be negative:
        // ink from 80 to 130 in a box of 200 gives |210 - 200| / 2 = 5. At the top and bottom,
        // rounding may push the ink up to half a pixel over the edge.
        EXPECT_GE(gap, c.row == 1 ? 0.f : -0.5f);
        EXPECT_LT(gap, 20.f);
        for (const auto& q : laid.quads) EXPECT_EQ(q.min, glm::round(q.min)) << "glyphs sit on whole pixels";
    }
}

TEST(TextTest, OutlinesComeFirstAndSurroundTheFill) {
    engine::FontLibrary fonts;
    engine::Font* font = fonts.font("DejaVuSans-Bold");
    ASSERT_NE(font, nullptr);
    // Two glyphs give four quads, one outline and one fill each. With both outlines first, the
    // outline of the second 8 cannot cover the fill of the first.
    const auto laid = font->layout("88", 48, 4, 1.f, engine::TextAlignment::Center, {300.f, 100.f});
    ASSERT_EQ(laid.quads.size(), 4u);
    EXPECT_TRUE(laid.quads[0].outline && laid.quads[1].outline);
    EXPECT_FALSE(laid.quads[2].outline || laid.quads[3].outline);
    const auto &stroke = laid.quads[0], &fill = laid.quads[2];
    // Quads 0 and 2 belong to the same glyph. The stroke reaches 4 pixels beyond it, give or take
    // one for rounding.
    EXPECT_NEAR(fill.min.x - stroke.min.x, 4.f, 1.f);
    EXPECT_NEAR(stroke.max.y - fill.max.y, 4.f, 1.f);
}

TEST(TextTest, LineBreaksAndBadUtf8) {
    engine::FontLibrary fonts;
    engine::Font* font = fonts.font("DejaVuSans");
    ASSERT_NE(font, nullptr);
    const auto one = font->layout("A", 40, 0, 1.f, engine::TextAlignment::UpperLeft, {400.f, 400.f});
    const auto two = font->layout("A\nA", 40, 0, 1.f, engine::TextAlignment::UpperLeft, {400.f, 400.f});
    // The line break itself yields no quad. Both letters start at the same x, and y grows upwards,
    // so the second line has the smaller y.
    ASSERT_EQ(two.quads.size(), 2u);
    EXPECT_EQ(two.quads[0].min.x, two.quads[1].min.x);
    EXPECT_GT(two.quads[0].min.y - two.quads[1].min.y, 40.f);
    EXPECT_GT(two.extent.y, one.extent.y);
    // A stray continuation byte and a cut-off sequence draw replacement marks, not nothing and no crash.
    const auto bad = font->layout(
        "A\x80"
        "B\xE2\x82",
        40, 0, 1.f, engine::TextAlignment::UpperLeft, {400.f, 400.f});
    // The text is split into two literals because a hex escape takes as many digits as follow:
    // joined up, the B would be read as part of \x80.
    EXPECT_GE(bad.quads.size(), 2u);
}

// Relies on DejaVuSans being installed in the system directory, and on the folder in the temporary
// directory not holding it.
TEST(TextTest, MissingFontIsAClearError) {
    engine::FontLibrary fonts;
    fonts.setDirectory((std::filesystem::temp_directory_path() / "ironmarch-no-fonts").string());
    EXPECT_EQ(fonts.font("NoSuchFont-Bold"), nullptr);
    const std::string error = fonts.error("NoSuchFont-Bold");
    EXPECT_NE(error.find("NoSuchFont-Bold.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("ironmarch-no-fonts"), std::string::npos) << error;
    EXPECT_NE(error.find(engine::FontLibrary::kSystemDirectory), std::string::npos) << error;
    // The configured directory lacks DejaVu, so the installed one serves.
    EXPECT_NE(fonts.font("DejaVuSans"), nullptr);
}

}  // namespace
