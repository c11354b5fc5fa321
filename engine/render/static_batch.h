#pragma once
// Static batching of scenery: merges the meshes under an object into one
// mesh per material, so rocks, walls and tiles that never move cost one draw
// each. The merged meshes hang under `root` in child objects named
// "StaticBatch"; the original renderers are disabled (the objects stay, so
// colliders and game references keep working). Moving a merged part later
// no longer moves its picture. Returns the number of batches made.
namespace engine {

class Object;

int combineStaticMeshes(Object& root);

}  // namespace engine
