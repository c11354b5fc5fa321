#pragma once
// The 3D renderer module.
//
// Owns: cameras (Camera), the sun with shadows, sky light and fog
// (Sunlight), generated meshes (Mesh, MeshShape) drawn by MeshRenderer with a
// Material, pictures in the world (PictureRenderer, Texture,
// TextureRegistry), pictures of object trees drawn away from the screen
// (OffscreenView), particle effects (ParticleSystem), ribbons behind moving
// things (TrailRenderer), static batching (combineStaticMeshes), and the
// Renderer module that draws a frame and reads it back.
// Does not own: the window and GL context (engine/platform/window), the
// interface toolkit, game state, or any scene: the demo scene and the effect
// presets are content (content/demo, content/effects).
//
// Components work without a GL context: a headless run has cameras, meshes,
// particles and trails that simulate exactly as when rendered; only the
// Renderer module needs GL and is simply not added. Main thread only.
// Meshes, materials and textures are shared (shared_ptr); the renderer's GPU
// copies follow their lifetime.
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_view.h"
#include "engine/render/particle_system.h"
#include "engine/render/picture_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batch.h"
#include "engine/render/sunlight.h"
#include "engine/render/texture.h"
#include "engine/render/texture_registry.h"
#include "engine/render/trail_renderer.h"
