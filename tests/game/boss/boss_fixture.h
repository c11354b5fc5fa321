#pragma once
// The battlefield of the battle tests with a boss on it: a boss facing the
// player's side with its aiming point, body, navigation agent, animator and
// detached-to-be health bar; special attacks on objects of their own with
// their action points and stand-in effects; and the time a unit is hit.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "game/battle/world_health_bar.h"
#include "game/enemies/boss/boss_ability.h"
#include "game/enemies/boss/boss_unit.h"
#include "tests/game/battle/battle_fixture.h"

namespace game::testing {

// A blow of 10 from 3 away every 2 s, noticing players within 10; 1000
// health; it walks at 3.
std::shared_ptr<UnitConfig> BossConfig();
// A player body that stays where it stands and notices nobody: 1000 health.
std::shared_ptr<UnitConfig> StandingPlayerConfig();
// An effect template: an empty object named `name`.
std::shared_ptr<const engine::Prefab> StandInEffect(const std::string& name);

float HealthOf(UnitController& unit);

class BossTest : public BattleTest {
protected:
    void SetUp() override;

    // The boss at `position`, facing -z; its abilities are given with
    // SetAbilities before InitBattle.
    BossUnit* AddBoss(glm::vec3 position, std::shared_ptr<UnitConfig> config);
    void SetAbilities(BossUnit& boss, const std::vector<BossAbility*>& abilities);
    // An attack of class T on an object of its own at `position`, with its
    // action point at `actionPoint`, cast by `boss` (may be null) and ready
    // `cooldown` seconds after the boss engages.
    template <class T>
    T* AddAbility(glm::vec3 position, glm::vec3 actionPoint, float cooldown, BossUnit* boss = nullptr) {
        engine::Object* object = engine_.scenes().activeScene().createObject("Attack");
        object->transform().setPosition(position);
        engine::Object* point = engine_.scenes().activeScene().createObject("ActionPoint");
        point->transform().setPosition(actionPoint);
        auto* ability = object->addComponent<T>();
        SetField(*ability, "_cooldown", CooldownSeconds{cooldown});
        SetField(*ability, "_actionPoint", engine::Handle<engine::Object>(point));
        if (boss) SetField(*ability, "_boss", engine::Handle<BossUnit>(boss));
        return ability;
    }
    // Whether `trigger` is set on the boss's animator and not yet taken: its
    // controller has the triggers of the attacks and the roar and no states.
    static bool TriggerPending(const BossUnit& boss, const char* trigger);
    // Root objects of the active scene named `name`.
    int CountObjects(const std::string& name);

    std::shared_ptr<engine::AnimatorController> bossAnimator;
};

}  // namespace game::testing
