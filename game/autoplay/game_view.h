#pragma once
// What the autoplaying player reads off the game, limited to what a player
// sees on the screen: the squads on the board, which buttons a press would
// click, the rocket count on the battle panel, the enemies in view.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/autoplay/board_policy.h"

namespace game {

class BattleControllerSystem;
class Merger;

// The centre of the shown button whose object is named `name`, when a
// press there would click it: not greyed out, not covered (by the curtain,
// another panel) and not scaled away.
std::optional<glm::vec2> UsableButtonCentre(const std::string& name);

// The merge field's cells and the merge panel's buttons.
BoardView ReadBoard(const Merger& merger);

// Where a tutorial's finger rests pulsing, asking to be touched; none while
// it is hidden or dragging.
std::optional<glm::vec2> RestingTutorialFinger();

// The rockets ready on the battle panel; 0 while its view is hidden.
int ShownRockets();

// The ground points of the living enemy participants that lie on screen
// and not under the interface: a tap there would press a button instead.
std::vector<glm::vec3> EnemyPointsInView(const BattleControllerSystem& battle);

// The army sent into battle: its number of squads and its strength, the sum
// over the squads of their unit config's damage times health.
struct ArmyStrength {
    int squads = 0;
    double strength = 0;
};
ArmyStrength ReadArmy(const Merger& merger);

}  // namespace game
