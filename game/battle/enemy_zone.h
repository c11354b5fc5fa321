#pragma once
// A band across the level between two depth markers: the enemy participants
// whose aiming point lies in it (x and height ignored, both ends included)
// wake together, once per level, the first time any of them is attacked.
// A participant may belong to several zones.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/battle/i_targettable.h"

namespace game {

class EnemyZone final : public engine::Component {
    ENGINE_REFLECTED(EnemyZone)
public:
    static void describe(engine::Fields<EnemyZone>& f);

    // Once per level, with the level's enemy participants.
    void Init(const TargettableList& units);

    bool IsZoneTriggered() const { return _isZoneTriggered; }
    std::size_t MemberCount() const { return _unitsInZone.size(); }

protected:
    void onDestroy() override;

private:
    struct Member {
        engine::Handle<ITargettable> Unit;
        engine::Subscription Listening;
    };

    void OnUnitAttacked(ITargettable* unit);
    bool UnitIsInRange(glm::vec3 unitPosition) const;
    void StopListening();

    engine::Handle<engine::Object> _l0;
    engine::Handle<engine::Object> _l1;
    std::vector<Member> _unitsInZone;
    bool _isZoneTriggered = false;
};

}  // namespace game
