#include "game/battle/target_finder.h"

#include "game/core/game_assert.h"

namespace game {

void TargetFinder::Init(const TargettableList& playerUnits, const TargettableList& enemyUnits) {
    GAME_CHECK(!_playerUnits, "TargetFinder::Init called twice; every level makes its own finder");
    _playerUnits = &playerUnits;
    _enemyUnits = &enemyUnits;
}

const TargettableList& TargetFinder::OpponentsOf(TeamIndex teamIndex) const {
    GAME_CHECK(_playerUnits, "TargetFinder asked before Init; the battle has not started");
    return teamIndex == TeamIndex::Player ? *_enemyUnits : *_playerUnits;
}

bool TargetFinder::FindEnemyInDetectRadius(glm::vec3 position, float radius, TeamIndex teamIndex) const {
    const float radiusSq = radius * radius;
    for (const auto& handle : OpponentsOf(teamIndex))
        if (ITargettable* opponent = handle.get();
            opponent && GetSqrDistance(position, opponent->GetTransform().position()) < radiusSq)
            return true;
    return false;
}

std::vector<ITargettable*> TargetFinder::FindAllUnitsInRadius(float explosionRange, glm::vec3 position,
                                                              TeamIndex teamIndex) const {
    const float rangeSq = explosionRange * explosionRange;
    std::vector<ITargettable*> inside;
    for (const auto& handle : OpponentsOf(teamIndex))
        if (ITargettable* opponent = handle.get();
            opponent && GetSqrDistance(position, opponent->GetTransform().position()) < rangeSq)
            inside.push_back(opponent);
    return inside;
}

ITargettable* TargetFinder::GetNearestEnemyTransform(glm::vec3 position, TeamIndex teamIndex) const {
    ITargettable* best = nullptr;
    float bestSq = 0.f;
    for (const auto& handle : OpponentsOf(teamIndex)) {
        ITargettable* opponent = handle.get();
        if (!opponent) continue;
        const float sq = GetSqrDistance(position, opponent->GetTransform().position());
        if (!best || sq < bestSq) {
            best = opponent;
            bestSq = sq;
        }
    }
    return best;
}

glm::vec3 TargetFinder::GetNearestEnemyPosition(glm::vec3 position, TeamIndex teamIndex) const {
    ITargettable* nearest = GetNearestEnemyTransform(position, teamIndex);
    return nearest ? nearest->GetTransform().position() : glm::vec3(0.f);
}

}  // namespace game
