// Content rules of the rocket strike's tuning: it needs a charge time (a
// stock refilled in no time would make the strike endless) and a blast
// radius (a blast of none hits nobody).
#include "engine/core/reflect.h"
#include "game/abilities/ability_config.h"

namespace game {
namespace {

void AbilityConfigRules(const AbilityConfig& config, engine::RuleReport& report) {
    report.requirePositive("FillingDurationInSec", config.FillingDurationInSec,
                           "a rocket would be ready again at once, without end");
    report.requirePositive("ActionRadius", config.ActionRadius, "a strike hits nobody");
}

}  // namespace

ENGINE_REGISTER_RULES(AbilityConfig, AbilityConfigRules)

}  // namespace game
