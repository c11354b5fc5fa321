#pragma once
// Answers the battle's spatial questions over the battle controller's two
// participant lists, which it reads by reference: is an opponent within a
// radius, who is inside a blast, who is nearest. Distances are planar (x and
// z; height is ignored) and compared squared; a point is inside a radius only
// when its squared distance is strictly less than the squared radius. Ties go
// to the opponent earlier in its list. One finder per level.
#include <vector>

#include <glm/vec3.hpp>

#include "game/battle/i_targettable.h"
#include "game/battle/team_index.h"

namespace game {

class TargetFinder {
public:
    // Once per finder, when the battle starts. The lists belong to the battle
    // controller and may shrink between two questions, never during one.
    void Init(const TargettableList& playerUnits, const TargettableList& enemyUnits);

    // teamIndex is always the asker's own side: the answers are its opponents.
    bool FindEnemyInDetectRadius(glm::vec3 position, float radius, TeamIndex teamIndex) const;
    std::vector<ITargettable*> FindAllUnitsInRadius(float explosionRange, glm::vec3 position,
                                                    TeamIndex teamIndex) const;
    // Null when the side has no opponents left.
    ITargettable* GetNearestEnemyTransform(glm::vec3 position, TeamIndex teamIndex) const;
    glm::vec3 GetNearestEnemyPosition(glm::vec3 position, TeamIndex teamIndex) const;

    static float GetSqrDistance(glm::vec3 v1, glm::vec3 v2) {
        const float dx = v1.x - v2.x;
        const float dz = v1.z - v2.z;
        return dx * dx + dz * dz;
    }

private:
    // The opponents of `teamIndex`; asking before Init is a programming error.
    const TargettableList& OpponentsOf(TeamIndex teamIndex) const;

    const TargettableList* _playerUnits = nullptr;
    const TargettableList* _enemyUnits = nullptr;
};

}  // namespace game
