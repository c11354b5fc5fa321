/*
 * Looks the muzzle up afresh on each query, so shot position and direction both fall back to the
 * component's own transform when the handle yields no object.
 */
#include "game/battle/weapon_container.h"

namespace game {

void WeaponContainer::describe(engine::Fields<WeaponContainer>& f) {
    f.add("_shootPoint", &WeaponContainer::_shootPoint, "the muzzle: shots leave from here along its forward");
}

const engine::Transform& WeaponContainer::Muzzle() const {
    const engine::Object* point = _shootPoint.get();
    return point ? point->transform() : transform();
}

ENGINE_REGISTER(WeaponContainer)

}  // namespace game
