// The random generator's ranges and keyframed curves.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "engine/core/curve.h"
#include "engine/core/random.h"

namespace engine {
namespace {

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    Random random(7);
    // Two representable values only: both must turn up.
    const float low = 1.f, high = std::nextafter(1.f, 2.f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(random.range(low, high));
    EXPECT_EQ(seen, (std::set<float>{low, high}));
    EXPECT_EQ(random.range(3.f, 3.f), 3.f);
    for (int i = 0; i < 1000; ++i) {
        const float v = random.range(-2.f, 5.f);
        ASSERT_GE(v, -2.f);
        ASSERT_LE(v, 5.f);
    }
}

TEST(RandomTest, IntRangesExcludeTheUpperEnd) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(random.range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
}

TEST(RandomTest, SameSeedSameSequenceAndPointsStayInside) {
    Random a(42), b(42);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
    for (int i = 0; i < 200; ++i) {
        ASSERT_LE(glm::length(a.insideUnitSphere()), 1.f + 1e-6f);
        ASSERT_LE(glm::length(a.insideUnitCircle()), 1.f + 1e-6f);
    }
}

TEST(CurveTest, HermiteBetweenKeysAndClampedOutside) {
    // Flat tangents: the smoothstep shape between 0 and 1.
    const AnimationCurve ease({{1.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}});  // unsorted on purpose
    EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.evaluate(0.25f), 0.15625f);  // 3t^2 - 2t^3
    EXPECT_FLOAT_EQ(ease.evaluate(-4.f), 0.f);
    EXPECT_FLOAT_EQ(ease.evaluate(9.f), 1.f);

    // Tangents are slopes per unit of time, also over a span other than 1.
    const AnimationCurve line = AnimationCurve::linear(0.f, 0.f, 2.f, 4.f);
    EXPECT_FLOAT_EQ(line.evaluate(0.5f), 1.f);
    EXPECT_FLOAT_EQ(line.evaluate(1.5f), 3.f);
    EXPECT_FLOAT_EQ(line.duration(), 2.f);

    EXPECT_FLOAT_EQ(AnimationCurve::constant(3.f).evaluate(10.f), 3.f);
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(1.f), 0.f);
}

}  // namespace
}  // namespace engine
