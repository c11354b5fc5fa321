#pragma once
// A marker some unit templates carry; nothing reads it.
#include "engine/core/object.h"

namespace game {

class TargetDetector final : public engine::Component {
    ENGINE_REFLECTED(TargetDetector)
public:
    static void describe(engine::Fields<TargetDetector>&) {}
};

}  // namespace game
