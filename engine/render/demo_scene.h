#pragma once
// The look-at-it scene built in code: ground, a row of board cells, soldiers,
// a tank, a tower, a fortress, smoke and an explosion under a tilted
// portrait camera. It doubles as the renderer's visual test and benchmark.
#include <glm/vec3.hpp>

namespace engine {

class Object;
class Scene;

struct DemoOptions {
    int extraUnits = 0;  // more soldiers in marching blocks (the benchmark)
};

// Adds the demo's objects to `scene`; returns the root holding them.
Object* buildDemoScene(Scene& scene, const DemoOptions& options = {});

// One soldier of several parts (body, head, helmet, legs, gun) at `position`;
// `team` 0 is the player's blue, 1 the enemy's red.
Object* buildDemoSoldier(Object& parent, const glm::vec3& position, int team);

}  // namespace engine
