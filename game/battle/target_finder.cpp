/*
 * Each question picks the list opposing the asker, then takes one of two routes to the same
 * answer: that list's grid when the list is long and a frame is running, or a plain walk. Input
 * the grid cannot handle, such as a non-finite position, also falls back to the walk. Init has to
 * come first, since it supplies both lists.
 */
#include "game/battle/target_finder.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/core/game_assert.h"

namespace game {

namespace {

// Up to this many participants the list is walked. With every unit asking
// once a frame the grid is ahead from four a side on (bench_battle_targeting);
// below that the two differ by well under a microsecond a frame.
constexpr std::size_t kWalkedListSize = 4;

bool FinitePlanar(glm::vec3 position) { return std::isfinite(position.x) && std::isfinite(position.z); }

// The comparison is strict: with radiusSq 25, an opponent 3 away in x and 4 in z (9 + 16) is
// outside.
bool WalkAnyInside(const TargettableList& list, glm::vec3 position, float radiusSq) {
    for (const auto& handle : list)
        if (ITargettable* opponent = handle.get();
            opponent && TargetFinder::GetSqrDistance(position, opponent->GetTransform().position()) < radiusSq)
            return true;
    return false;
}

std::vector<ITargettable*> WalkAllInside(const TargettableList& list, glm::vec3 position, float radiusSq) {
    std::vector<ITargettable*> inside;
    for (const auto& handle : list)
        if (ITargettable* opponent = handle.get();
            opponent && TargetFinder::GetSqrDistance(position, opponent->GetTransform().position()) < radiusSq)
            inside.push_back(opponent);
    return inside;
}

ITargettable* WalkNearest(const TargettableList& list, glm::vec3 position) {
    ITargettable* best = nullptr;
    float bestSq = 0.f;
    for (const auto& handle : list) {
        ITargettable* opponent = handle.get();
        if (!opponent) continue;
        const float sq = TargetFinder::GetSqrDistance(position, opponent->GetTransform().position());
        // The first live opponent is taken at whatever distance, even NaN, which no later one can
        // then beat; the grid's Nearest reproduces this.
        if (!best || sq < bestSq) {
            best = opponent;
            bestSq = sq;
        }
    }
    return best;
}

}  // namespace

void TargetFinder::Init(const TargettableList& playerUnits, const TargettableList& enemyUnits) {
    // The list pointer doubles as the mark that Init has run.
    GAME_CHECK(!_playerUnits.list, "TargetFinder::Init called twice; every level makes its own finder");
    _playerUnits.list = &playerUnits;
    _enemyUnits.list = &enemyUnits;
}

TargetFinder::Opponents& TargetFinder::OpponentsOf(TeamIndex teamIndex) const {
    GAME_CHECK(_playerUnits.list, "TargetFinder asked before Init; the battle has not started");
    return teamIndex == TeamIndex::Player ? _enemyUnits : _playerUnits;
}

const TargettableGrid* TargetFinder::GridOf(Opponents& opponents) {
    // Four participants are walked, five use the grid. The exists() test must precede current().
    if (opponents.list->size() <= kWalkedListSize || !engine::Engine::exists() || !engine::Engine::current().inFrame())
        return nullptr;
    // Refreshed on each question, even within one frame, because units may have moved or gone
    // since the last.
    opponents.grid.Refresh(*opponents.list, engine::engineTime().frameCount());
    return &opponents.grid;
}

bool TargetFinder::FindEnemyInDetectRadius(glm::vec3 position, float radius, TeamIndex teamIndex) const {
    Opponents& opponents = OpponentsOf(teamIndex);
    const float radiusSq = radius * radius;
    // Squaring can overflow: a radius of 2e19 gives infinity, so the walk answers and counts
    // opponents at any finite squared distance.
    if (FinitePlanar(position) && std::isfinite(radiusSq))
        if (const TargettableGrid* grid = GridOf(opponents)) return grid->AnyInside(position, radius, radiusSq);
    return WalkAnyInside(*opponents.list, position, radiusSq);
}

std::vector<ITargettable*> TargetFinder::FindAllUnitsInRadius(float explosionRange, glm::vec3 position,
                                                              TeamIndex teamIndex) const {
    Opponents& opponents = OpponentsOf(teamIndex);
    const float rangeSq = explosionRange * explosionRange;
    if (FinitePlanar(position) && std::isfinite(rangeSq))
        if (const TargettableGrid* grid = GridOf(opponents)) return grid->AllInside(position, explosionRange, rangeSq);
    return WalkAllInside(*opponents.list, position, rangeSq);
}

ITargettable* TargetFinder::GetNearestEnemyTransform(glm::vec3 position, TeamIndex teamIndex) const {
    Opponents& opponents = OpponentsOf(teamIndex);
    // No radius here, so only the position needs checking.
    if (FinitePlanar(position))
        if (const TargettableGrid* grid = GridOf(opponents)) return grid->Nearest(position);
    return WalkNearest(*opponents.list, position);
}

glm::vec3 TargetFinder::GetNearestEnemyPosition(glm::vec3 position, TeamIndex teamIndex) const {
    ITargettable* nearest = GetNearestEnemyTransform(position, teamIndex);
    // Gives the origin when no live opponent is left; GetNearestEnemyTransform marks that case
    // with null.
    return nearest ? nearest->GetTransform().position() : glm::vec3(0.f);
}

}  // namespace game
