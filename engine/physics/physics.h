#pragma once
// Physics: colliders, rays and rigid bodies, on Bullet.
//
// Owns: the PhysicsWorld module (stepped in physicsStep, the fixed 0.02 s
// tick), the collider components (BoxCollider, SphereCollider,
// CapsuleCollider), RigidBody, ray queries against layer masks and the layer
// collision matrix. It does not own cameras: a ray "through a screen point"
// is built by PhysicsWorld::screenPointToRay from a view-projection matrix
// and a viewport the caller takes from its camera.
//
// Rules:
// - A collider on an object with an enabled RigidBody is part of that body;
//   every other collider is a static collider that follows its object.
// - Only enabled components on active objects are in the world: deactivating
//   or destroying an object takes its colliders and body out at once, so
//   nothing inside Bullet refers to a dead component.
// - Poses: static colliders and kinematic bodies follow their objects (the
//   world re-reads only transforms that changed, before every query and
//   step); dynamic bodies write their pose to their objects after each step,
//   or every frame when interpolated. Moving a dynamic body's object by hand
//   teleports the body.
// - Layers: each collider is on its object's layer; queries take a
//   LayerMask (the layer read at query time), the simulation the layer
//   collision matrix (the layer read when the collider or its body joins the
//   world: set an object's layer before enabling its colliders).
// - Main thread only. Hits returned by queries hold raw pointers that are
//   valid until the scene next changes; keep a Handle to keep one longer.
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
