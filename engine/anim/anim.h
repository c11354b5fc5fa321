#pragma once
// Animation: keyframed clips on the transforms of an object's children,
// played by Animator components through authored controllers.
//
// Owns: AnimationClip and AnimatorController (configuration records loaded
// from content), the Animator component and the AnimatorSystem module that
// ticks every live animator in the engine's frameUpdate phase. It does not
// own skinning or meshes: clips move, turn, scale and switch child objects,
// which is how our primitive-built models are animated.
//
// Rules:
// - Parameters are addressed by Animator::paramId(name), a hash the caller
//   computes once and keeps; the engine knows no parameter names.
// - A controller is read-only once loaded and shared by every animator that
//   names it; its checked form is built on first use, and authoring faults
//   (unknown states or parameters, conditions that do not fit a parameter's
//   type, missing children) are reported once with the file and the place,
//   and only the faulty piece is dropped.
// - Child paths are resolved to handles when an animator first becomes live
//   (or on rebind()); the rest pose is read then. Enabling an animator again
//   restarts its layers and resets its parameters.
// - Layers blend in list order, each over the ones before it by its weight;
//   a state that does not animate a property leaves it to the layers below.
// - Clip events are raised after the pose of the frame is written; handlers
//   may change the scene. Main thread only.
// - Without an AnimatorSystem module in the engine, animators do not play.
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_system.h"
