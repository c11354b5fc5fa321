#pragma once
// Answers the battle's spatial questions over the battle controller's two
// participant lists, which it reads by reference: is an opponent within a
// radius, who is inside a blast, who is nearest. Distances are planar (x and
// z; height is ignored) and compared squared; a point is inside a radius only
// when its squared distance is strictly less than the squared radius. Ties go
// to the opponent earlier in its list; participants whose object is gone are
// skipped. One finder per level.
//
// The answers are those of a walk of the list in its order, from the
// participants' current positions. Short lists are walked; longer ones are
// answered from a grid per list (TargettableGrid) that brings itself up to
// date before every question, so a participant removed or moved a moment ago
// is seen as it is now. Questions asked outside an engine frame (tools,
// tests building a scene) walk the list.
#include <vector>

#include <glm/vec3.hpp>

#include "game/battle/i_targettable.h"
#include "game/battle/targettable_grid.h"
#include "game/battle/team_index.h"

namespace game {

class TargetFinder {
public:
    // Once per finder, when the battle starts. The lists belong to the battle
    // controller; from now on they only shrink (removal keeps the order of
    // the rest), between two questions, never during one.
    void Init(const TargettableList& playerUnits, const TargettableList& enemyUnits);

    // teamIndex is always the asker's own side: the answers are its opponents.
    bool FindEnemyInDetectRadius(glm::vec3 position, float radius, TeamIndex teamIndex) const;
    std::vector<ITargettable*> FindAllUnitsInRadius(float explosionRange, glm::vec3 position,
                                                    TeamIndex teamIndex) const;
    // Null when the side has no opponents left.
    ITargettable* GetNearestEnemyTransform(glm::vec3 position, TeamIndex teamIndex) const;
    glm::vec3 GetNearestEnemyPosition(glm::vec3 position, TeamIndex teamIndex) const;

    static float GetSqrDistance(glm::vec3 v1, glm::vec3 v2) { return PlanarSqrDistance(v1, v2.x, v2.z); }

private:
    // One side's participants as somebody's opponents.
    struct Opponents {
        const TargettableList* list = nullptr;
        TargettableGrid grid;
    };

    // The opponents of `teamIndex`; asking before Init is a programming error.
    Opponents& OpponentsOf(TeamIndex teamIndex) const;
    // The grid over `opponents`, up to date; null when the list is to be
    // walked (short, or no frame running).
    static const TargettableGrid* GridOf(Opponents& opponents);

    mutable Opponents _playerUnits;
    mutable Opponents _enemyUnits;
};

}  // namespace game
