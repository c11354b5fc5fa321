/*
 * Exposes the trail handle to reflection under the name TrailParticle and registers the component
 * type.
 */
#include "game/abilities/flying_rocket_mesh.h"

#include "engine/core/reflect_codecs.h"

namespace game {

void FlyingRocketMesh::describe(engine::Fields<FlyingRocketMesh>& f) {
    f.add("TrailParticle", &FlyingRocketMesh::TrailParticle, "the rocket's trail effect, left to linger on impact");
}

ENGINE_REGISTER(FlyingRocketMesh)

}  // namespace game
