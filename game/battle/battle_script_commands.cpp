/*
 * Adds an input-script command that writes a snapshot of the battle as indented JSON. DumpBattle
 * gathers the state and totals, and Participant makes one entry for each unit or building. Units
 * come from a search of the scene, so those outside the battle lists appear too, marked by their
 * inBattle value; the two sides then supply the participants that search did not list.
 */
#include "game/battle/battle_script_commands.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/platform/input/input_script.h"
#include "game/battle/battle_controller_system.h"
#include "game/battle/i_damagable.h"
#include "game/battle/unit_controller.h"
#include "game/core/game_assert.h"
#include "game/core/systems_container.h"

namespace game {
namespace {

using Json = nlohmann::json;

const char* StateName(BattleControllerSystem::BattleState state) {
    switch (state) {
        case BattleControllerSystem::BattleState::None: return "None";
        case BattleControllerSystem::BattleState::Battling: return "Battling";
        case BattleControllerSystem::BattleState::Finished: return "Finished";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

// Any team other than Player reads as "Enemy".
const char* TeamName(TeamIndex team) { return team == TeamIndex::Player ? "Player" : "Enemy"; }

// The class name without its namespace.
std::string ShortName(const std::type_info& type) {
    const std::string name = TypeName(type);
    // The last separator counts: "a::b::Idle" gives "Idle", and a name without one is returned
    // whole.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool Contains(const TargettableList& side, const ITargettable* participant) {
    return std::any_of(side.begin(), side.end(), [participant](const auto& h) { return h.get() == participant; });
}

Json Participant(ITargettable& participant, const char* team, const BattleControllerSystem& battle) {
    const glm::vec3 position = participant.GetTransform().position();
    const IDamagable* health = participant.DamageReceiver();
    // The entry starts with defaults, so units and buildings share the same keys; health is null
    // for a participant without a damage receiver.
    Json entry = {
        {"name", participant.object().name()},
        {"team", team},
        {"kind", participant.typeInfo().name},
        {"state", "none"},
        {"health", health ? Json(health->GetCurrentHealth()) : Json()},
        {"position", {position.x, position.y, position.z}},
        {"dead", participant.IsDead()},
        {"frozen", false},
        {"inBattle", Contains(battle.PlayerUnits(), &participant) || Contains(battle.EnemyUnits(), &participant)}};
    // Only units have a state machine and a frozen flag. Without a machine or an active state the
    // entry keeps "none", and the test also keeps typeid from dereferencing null.
    if (const auto* unit = dynamic_cast<const UnitController*>(&participant)) {
        if (const UpdateStateMachine* machine = unit->StateMachine(); machine && machine->GetActiveState())
            entry["state"] = ShortName(typeid(*machine->GetActiveState()));
        entry["frozen"] = unit->IsFreezed();
    }
    return entry;
}

Json DumpBattle() {
    const BattleControllerSystem& battle = SystemsContainer::Instance().Get<BattleControllerSystem>();
    Json participants = Json::array();
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    std::vector<const ITargettable*> listed;
    for (UnitController* unit : scenes.findObjectsOfType<UnitController>()) {
        participants.push_back(Participant(*unit, TeamName(unit->GetTeamIndex()), battle));
        // Remembered so that the pass over the two sides does not list a unit twice.
        listed.push_back(unit);
    }
    // The participants that are not units (enemy buildings).
    for (const auto* side : {&battle.PlayerUnits(), &battle.EnemyUnits()})
        for (const auto& handle : *side)
            if (ITargettable* participant = handle.get();
                participant && std::find(listed.begin(), listed.end(), participant) == listed.end())
                participants.push_back(
                    Participant(*participant, side == &battle.PlayerUnits() ? "Player" : "Enemy", battle));
    // The counts are list sizes, so a handle whose object is gone still counts until it is
    // dropped, though it gets no entry.
    return {{"battleState", StateName(battle.CurrentBattleState())},
            {"playerCount", battle.PlayerUnits().size()},
            {"enemyCount", battle.EnemyUnits().size()},
            {"totalEnemyHealth", battle.TotalEnemyHealth()},
            {"dealtDamage", battle.DealedDamageOnEnemy()},
            {"participants", std::move(participants)}};
}

}  // namespace

void AddBattleScriptCommands(engine::InputScript& script) {
    script.addCommand("dump-battle", {"FILE"}, "write the battle's state and every unit to FILE as JSON",
                      [](const engine::ScriptLine& line) {
        // Opened before the battle is read, so a bad path ends in a script error at once; an
        // existing file is overwritten.
        std::ofstream out(line.args[0]);
        if (!out) throw engine::ScriptError("cannot write \"" + line.args[0] + "\"");
        out << DumpBattle().dump(2) << '\n';
        // The dump is complete here, so no action is left to play over later frames.
        return std::unique_ptr<engine::ScriptAction>();
    });
}

}  // namespace game
