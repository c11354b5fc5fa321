/*
 * Gathers the enemies standing between two depth markers and, once one is attacked, sets moving
 * every member that is still aggrable. Membership is decided by position when Init runs, and later
 * movement does not change it. Each member's Attacked event leads to OnUnitAttacked, where a flag
 * lets only the first alarm through until Init runs again.
 */
#include "game/battle/enemy_zone.h"

#include <algorithm>

#include "game/battle/battle_warning.h"

namespace game {

void EnemyZone::describe(engine::Fields<EnemyZone>& f) {
    f.add("_l0", &EnemyZone::_l0, "one marker; its z bounds the zone")
        .add("_l1", &EnemyZone::_l1, "the other marker; its z bounds the zone");
}

void EnemyZone::Init(const TargettableList& units) {
    // Must precede the clear: the list holds the subscriptions needed to detach from the old
    // members.
    StopListening();
    _unitsInZone.clear();
    _isZoneTriggered = false;
    if (!_l0 || !_l1) {
        WarnOnce("enemy zone \"" + object().path() + "\" lacks _l0 or _l1; it holds nobody");
        return;
    }
    // The callback holds a handle because a unit can outlive the zone and still raise Attacked.
    const engine::Handle<EnemyZone> self(this);
    for (const auto& handle : units) {
        ITargettable* unit = handle.get();
        if (!unit || !UnitIsInRange(unit->GetTransform().position())) continue;
        const engine::Subscription listening = unit->Attacked.subscribe([self](ITargettable* attacked) {
            if (EnemyZone* zone = self.get()) zone->OnUnitAttacked(attacked);
        });
        _unitsInZone.push_back({handle, listening});
    }
}

void EnemyZone::OnUnitAttacked(ITargettable* unit) {
    if (_isZoneTriggered) return;
    // Set before the members wake, so an Attacked raised from within TriggerMovement returns at
    // once.
    _isZoneTriggered = true;
    for (const Member& member : _unitsInZone)
        if (member.Unit.get() == unit) unit->Attacked.unsubscribe(member.Listening);
    for (std::size_t i = 0; i < _unitsInZone.size(); ++i)
        if (ITargettable* member = _unitsInZone[i].Unit.get(); member && member->IsAggrable())
            member->TriggerMovement();
}

bool EnemyZone::UnitIsInRange(glm::vec3 unitPosition) const {
    // The markers may be in either order: with z at 30 and 10, units at 10 and 30 are inside and
    // one at 31 is outside.
    const float z0 = _l0->transform().position().z;
    const float z1 = _l1->transform().position().z;
    return unitPosition.z >= std::min(z0, z1) && unitPosition.z <= std::max(z0, z1);
}

void EnemyZone::StopListening() {
    for (const Member& member : _unitsInZone)
        if (ITargettable* unit = member.Unit.get()) unit->Attacked.unsubscribe(member.Listening);
}

void EnemyZone::onDestroy() { StopListening(); }

ENGINE_REGISTER(EnemyZone)

}  // namespace game
