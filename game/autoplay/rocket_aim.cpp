/*
 * Compares every point with every other, so the work grows with the square of their number.
 */
#include "game/autoplay/rocket_aim.h"

#include <cstddef>

namespace game {

std::optional<glm::vec3> DensestGroupCentre(const std::vector<glm::vec3>& points, float radius) {
    std::optional<glm::vec3> best;
    std::size_t bestCount = 0;
    const float radiusSquared = radius * radius;
    for (const glm::vec3& centre : points) {
        std::size_t count = 0;
        for (const glm::vec3& other : points) {
            const float dx = other.x - centre.x, dz = other.z - centre.z;
            // Squares are compared without a root: at radius 5, offsets 3 and 4 give 25, which
            // does not count.
            if (dx * dx + dz * dz < radiusSquared) ++count;
        }
        if (count > bestCount) {
            best = centre;
            bestCount = count;
        }
    }
    return best;
}

}  // namespace game
