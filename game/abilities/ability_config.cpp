/*
 * Binds every tuning value of the rocket strike to a text key, the member that holds it and a line
 * of help, and registers the type.
 */
#include "game/abilities/ability_config.h"

#include "engine/core/reflect_codecs.h"

namespace game {

void AbilityConfig::describe(engine::Fields<AbilityConfig>& f) {
    // The content rules report FillingDurationInSec and ActionRadius under these same strings, so
    // a key renamed here has to be renamed there too, or the messages will name a key that no
    // longer exists.
    f.add("MaxAbilityAmount", &AbilityConfig::MaxAbilityAmount, "stock size at which charging stops")
        .add("FillingDurationInSec", &AbilityConfig::FillingDurationInSec,
             "seconds of battle time to charge one rocket")
        .add("Damage", &AbilityConfig::Damage, "damage of one rocket to each enemy in its blast")
        .add("ActionRadius", &AbilityConfig::ActionRadius,
             "scale of the marker and the explosion; the damage reaches 0.7 of it")
        .add("FlyingDuration", &AbilityConfig::FlyingDuration, "seconds from launch to impact")
        .add("MaskRaycaster", &AbilityConfig::MaskRaycaster, "layers a tap's ray may hit")
        .add("LandmarkPrefab", &AbilityConfig::LandmarkPrefab, "the target marker laid on the ground")
        .add("AbilityPrefab", &AbilityConfig::AbilityPrefab, "the flying rocket (carries a FlyingRocketMesh)")
        .add("ExplosionParticle", &AbilityConfig::ExplosionParticle, "the explosion effect");
}

ENGINE_REGISTER(AbilityConfig)

}  // namespace game
