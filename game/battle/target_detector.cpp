/*
 * Registers the marker component's type with the engine, adding no behaviour.
 */
#include "game/battle/target_detector.h"

namespace game {

ENGINE_REGISTER(TargetDetector)

}  // namespace game
