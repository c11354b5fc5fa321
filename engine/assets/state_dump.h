#pragma once
// The live scene tree as JSON, in the scene-file format: every object with
// its name, tag, layer, active flag, local pose and every authored field of
// every component. Object references are written as {"ref": "Root/Child"}.
#include "engine/core/reflect.h"

namespace engine {

class Object;
class Scene;

Json dumpObject(const Object& object);
// {"name", "buildIndex", "objects": [...]}
Json dumpScene(const Scene& scene);
// {"scenes": [active scene, persistent scene]} of the running engine.
Json dumpLoadedScenes();

}  // namespace engine
