#pragma once
// The game's one seedable random generator.
#include <cstdint>
#include <random>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x1e0a4c7u) : generator_(seed) {}
    void seed(std::uint64_t seed) { generator_.seed(seed); }

    // Both ends included.
    float range(float min, float max);
    // Upper end excluded; returns min when max <= min.
    int range(int min, int max);
    float value() { return range(0.f, 1.f); }
    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();

private:
    std::mt19937_64 generator_;
};

}  // namespace engine
