/*
 * Passes each listed root that still resolves to the engine's mesh combiner once, in awake and in
 * list order; an entry whose object is gone is passed over.
 */
#include "game/ui/static_batching_tool.h"

#include "engine/core/reflect_codecs.h"
#include "engine/render/static_batch.h"

namespace game {

ENGINE_REGISTER(StaticBatchingTool)

void StaticBatchingTool::describe(engine::Fields<StaticBatchingTool>& f) {
    f.base<engine::Component>();
    f.add("_gameObjects", &StaticBatchingTool::_gameObjects, "roots of the scenery that never moves");
}

void StaticBatchingTool::awake() {
    for (const engine::Handle<engine::Object>& root : _gameObjects)
        if (engine::Object* object = root.get()) engine::combineStaticMeshes(*object);
}

}  // namespace game
