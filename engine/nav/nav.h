#pragma once
// Navigation: a navigation mesh over the level's walkable ground and crowd
// agents that walk it, on Recast/Detour.
//
// Owns: the Navigation module (builds the mesh on buildNavMesh(), steps the
// crowd in frameUpdate), the NavSurface and NavObstacle components that mark
// what the mesh is built from, and the NavAgent component. It does not
// decide where agents go: game code sets destinations.
//
// Rules:
// - The mesh is built once per level load, by the level loader calling
//   Navigation::buildNavMesh(), from the active NavSurface boxes (their top
//   faces are walkable) minus the active NavObstacle boxes (with the agents'
//   clearance around them). Later changes to surfaces and obstacles need a
//   new build.
// - An enabled NavAgent on an active object is in the crowd; its object
//   follows it every frame. Moving the object by hand warps the agent.
//   Agents avoid each other; the avoidance effort per agent follows how
//   crowded its surroundings are.
// - Main thread only. The crowd holds no pointers to components.
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/navigation.h"
