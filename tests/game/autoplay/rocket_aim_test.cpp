// The rocket's aim: the point with the most others strictly within the
// radius on the ground plane, ties to the earlier point.
#include <gtest/gtest.h>

#include <vector>

#include "game/autoplay/rocket_aim.h"

namespace game {
namespace {

TEST(RocketAimTest, AimsAtTheDensestGroupOnTheGround) {
    // A lone enemy first, then three close together (one high on a tower:
    // height does not count), then one at the radius, which is outside it.
    const std::vector<glm::vec3> enemies = {{20, 0, 0}, {0, 0, 0}, {1, 8, 1}, {-1, 0, 0}, {0, 0, -4}};
    const auto centre = DensestGroupCentre(enemies, 4.f);
    ASSERT_TRUE(centre);
    EXPECT_EQ(*centre, glm::vec3(0, 0, 0));
}

TEST(RocketAimTest, TiesGoToTheEarlierPointAndNoEnemiesGiveNoAim) {
    EXPECT_EQ(*DensestGroupCentre({{5, 0, 5}, {-5, 0, -5}}, 2.f), glm::vec3(5, 0, 5));
    EXPECT_FALSE(DensestGroupCentre({}, 2.f));
}

}  // namespace
}  // namespace game
