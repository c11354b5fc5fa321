#pragma once
// Marks the root of the rocket template and names its trail, which is left
// behind to fade for a moment when the rocket lands.
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace game {

class FlyingRocketMesh : public engine::Component {
    ENGINE_REFLECTED(FlyingRocketMesh)
public:
    static void describe(engine::Fields<FlyingRocketMesh>& f);

    engine::Handle<engine::Object> TrailParticle;  // a descendant of the rocket
};

}  // namespace game
