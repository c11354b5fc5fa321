/*
 * Draws numbers and points from one generator, so each draw advances the state that the next one
 * starts from.
 */
#include "engine/core/random.h"

#include <glm/geometric.hpp>

namespace engine {

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // uniform_real_distribution excludes its upper end; nextafter includes it.
    std::uniform_real_distribution<float> dist(min, std::nextafter(max, max + 1.f));
    float v = dist(generator_);
    // Rounding can land on the widened upper bound, so the result is clamped back to max.
    return v > max ? max : v;
}

// range(0, 3) yields 0, 1 or 2; range(3, 3) returns 3 without advancing the generator.
int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(generator_);
}

// Points outside the sphere are redrawn, which keeps the density even: (0.9, 0.9, 0) has squared
// length 1.62 and is rejected.
glm::vec3 Random::insideUnitSphere() {
    std::uniform_real_distribution<float> dist(-1.f, 1.f);
    for (;;) {
        glm::vec3 p(dist(generator_), dist(generator_), dist(generator_));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec2 Random::insideUnitCircle() {
    std::uniform_real_distribution<float> dist(-1.f, 1.f);
    for (;;) {
        glm::vec2 p(dist(generator_), dist(generator_));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace engine
