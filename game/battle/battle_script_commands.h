#pragma once
// Input-script commands that read the battle, for tests and bug reports:
//     dump-battle FILE    the battle's state and every unit, as JSON
// The dump holds the battle state, the sizes of both sides, the enemy health
// total and the damage dealt to it, and every participant: each unit
// controller of the loaded scenes (squad bodies, enemy soldiers, soldiers on
// towers, the dead until they are removed) and every other participant of
// the two sides, in scene order, with its name, team, kind, state, health,
// position (its aiming point), dead and frozen flags and whether it is on a
// side of the running battle.
namespace engine {
class InputScript;
}

namespace game {

void AddBattleScriptCommands(engine::InputScript& script);

}  // namespace game
