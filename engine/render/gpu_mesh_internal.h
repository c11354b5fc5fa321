#pragma once
// GPU copies of generated meshes, shared by the renderer and the offscreen
// view: positions and normals interleaved at vertex attributes 0 and 1, and
// 32-bit indices, in one vertex array. Needs a current GL context.
#include <epoxy/gl.h>

#include "engine/render/mesh.h"

namespace engine::detail {

struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

// Uploads `mesh`; the new vertex array stays bound so the caller can add
// attributes of its own (the renderer's per-instance data).
MeshBuffers uploadMesh(const Mesh& mesh);
void releaseMesh(MeshBuffers& buffers);

}  // namespace engine::detail
