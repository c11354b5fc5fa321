/*
 * Resolves a controller into its graph on the first request and keeps the result, so later callers
 * get the same graph by reference.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/controller_graph.h"

namespace engine {

ENGINE_REGISTER(AnimatorController)

AnimatorController::AnimatorController() = default;
AnimatorController::~AnimatorController() = default;

void AnimatorController::describe(Fields<AnimatorController>& f) {
    f.add("parameters", &AnimatorController::parameters, "named values the game sets")
        .add("layers", &AnimatorController::layers, "state machines, blended in list order");
}

const ControllerGraph& AnimatorController::graph() const {
    // Later edits to the parameters or layers do not reach a graph already built.
    if (!graph_) graph_ = std::make_shared<const ControllerGraph>(*this);
    return *graph_;
}

}  // namespace engine
