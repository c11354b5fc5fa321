#include "game/battle/targettable_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// About the reach of a soldier's attack: a blast or an attack-range question
// looks at a handful of cells, a detection question at a few dozen.
constexpr float kCellSize = 6.f;
// Participants spread far apart get coarser cells, so the grid never has many
// more cells than participants.
constexpr double kCellsPerParticipant = 4.0;
constexpr double kMinCells = 16.0;

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

bool Finite(float x, float z) { return std::isfinite(x) && std::isfinite(z); }

// Cells along one axis and their size: kCellSize, or the span divided evenly
// among `count` cells when fewer must do.
float CellSizeFor(float span, double count) {
    return std::max(kCellSize, static_cast<float>(static_cast<double>(span) / count));
}

}  // namespace

void TargettableGrid::Refresh(const TargettableList& list, std::int64_t frame) {
    if (frame != _frame) {
        if (!CarryOver(list, frame)) TakeSnapshot(list, frame);
        return;
    }
    if (list.size() > _listSize) return TakeSnapshot(list, frame);
    bool changed = false;
    if (list.size() != _listSize) {
        if (!DropRemoved(list)) return TakeSnapshot(list, frame);
        changed = true;
    }
    if (engine::Transform::poseEpoch() != _poseEpoch) changed = RereadMoved() || changed;
    if (changed) Bucket();
}

void TargettableGrid::TakeSnapshot(const TargettableList& list, std::int64_t frame) {
    _poseEpoch = engine::Transform::poseEpoch();
    _frame = frame;
    _listSize = list.size();
    _entries.clear();
    for (const auto& handle : list) {
        Entry& entry = _entries.emplace_back();
        entry.handle = handle;
        if (ITargettable* target = handle.get()) Aim(entry, *target);
    }
    Bucket();
}

bool TargettableGrid::CarryOver(const TargettableList& list, std::int64_t frame) {
    if (list.size() > _entries.size()) return false;
    // Removals keep the order of the rest, so one merge walk keeps exactly
    // the entries of the list's handles, in its order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size() && kept < list.size(); ++i)
        if (_entries[i].handle == list[kept]) _entries[kept++] = _entries[i];
    if (kept != list.size()) return false;
    bool changed = kept != _entries.size();
    _entries.resize(kept);
    _frame = frame;
    _listSize = kept;
    _poseEpoch = engine::Transform::poseEpoch();
    // The aiming points are scattered over the heap: ask for the front of
    // the transform some entries ahead, where its pose version lies. Only
    // the address is handed to the cache, so an object gone since is
    // harmless.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < kept; ++i) {
        if (i + kAhead < kept && _entries[i + kAhead].alive) __builtin_prefetch(_entries[i + kAhead].aim);
        Entry& entry = _entries[i];
        if (!entry.inList) {  // a handle listed twice, one of them removed
            entry.inList = true;
            changed = true;
        }
        if (!entry.alive) continue;  // a dead handle stays dead
        ITargettable* target = entry.handle.get();
        if (!target) {
            entry.alive = false;
            changed = true;
            continue;
        }
        const float x = entry.x, z = entry.z;
        if (!entry.aimObject.alive()) Aim(entry, *target);
        else if (entry.aim->poseVersion() != entry.poseVersion) ReadPosition(entry);
        else continue;
        changed = changed || x != entry.x || z != entry.z;
    }
    if (changed) Bucket();
    return true;
}

void TargettableGrid::Aim(Entry& entry, ITargettable& target) {
    entry.alive = true;
    entry.aim = &target.GetTransform();
    entry.aimObject = &entry.aim->object();
    ReadPosition(entry);
}

void TargettableGrid::ReadPosition(Entry& entry) {
    const glm::vec3 position = entry.aim->position();  // cleans the pose, so read the version after it
    entry.poseVersion = entry.aim->poseVersion();
    entry.x = position.x;
    entry.z = position.z;
}

bool TargettableGrid::DropRemoved(const TargettableList& list) {
    std::size_t next = 0;
    for (Entry& entry : _entries) {
        if (!entry.inList) continue;
        if (next < list.size() && list[next] == entry.handle) ++next;
        else entry.inList = false;
    }
    _listSize = list.size();
    return next == list.size();
}

bool TargettableGrid::RereadMoved() {
    _poseEpoch = engine::Transform::poseEpoch();
    bool moved = false;
    for (Entry& entry : _entries) {
        if (!entry.Searchable() || entry.aim->poseVersion() == entry.poseVersion) continue;
        const float x = entry.x, z = entry.z;
        ReadPosition(entry);
        moved = moved || x != entry.x || z != entry.z;  // not when it turned or rose in place
    }
    return moved;
}

void TargettableGrid::Bucket() {
    _unplaced.clear();
    _placing.clear();
    _firstSearchable = static_cast<std::uint32_t>(_entries.size());
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX, minZ = minX, maxZ = -minX;
    for (std::uint32_t i = 0; i < _entries.size(); ++i) {
        const Entry& entry = _entries[i];
        if (!entry.Searchable()) continue;
        _firstSearchable = std::min(_firstSearchable, i);
        if (!Finite(entry.x, entry.z)) {
            _unplaced.push_back(i);
            continue;
        }
        minX = std::min(minX, entry.x);
        maxX = std::max(maxX, entry.x);
        minZ = std::min(minZ, entry.z);
        maxZ = std::max(maxZ, entry.z);
        _placing.push_back({entry.x, entry.z, i});
    }
    SizeCells(minX, maxX, minZ, maxZ, _placing.size());

    // Counting sort by cell. Filling every cell from its end while walking
    // the entries backwards keeps each cell in list order and leaves
    // _cellStart at the cells' starts.
    const std::size_t cells = static_cast<std::size_t>(_cellsX) * static_cast<std::size_t>(_cellsZ);
    _cellStart.assign(cells + 1, 0);
    _placingCell.resize(_placing.size());
    for (std::size_t i = 0; i < _placing.size(); ++i) {
        _placingCell[i] = static_cast<std::uint32_t>(CellZ(_placing[i].z) * _cellsX + CellX(_placing[i].x));
        ++_cellStart[_placingCell[i]];
    }
    for (std::size_t c = 1; c < cells; ++c) _cellStart[c] += _cellStart[c - 1];
    _cellStart[cells] = static_cast<std::uint32_t>(_placing.size());
    _items.resize(_placing.size());
    for (std::size_t i = _placing.size(); i-- > 0;) _items[--_cellStart[_placingCell[i]]] = _placing[i];
}

void TargettableGrid::SizeCells(float minX, float maxX, float minZ, float maxZ, std::size_t placed) {
    if (placed == 0) {
        _cellsX = _cellsZ = 0;
        return;
    }
    const float spanX = maxX - minX, spanZ = maxZ - minZ;  // may overflow to infinity
    double countX = std::floor(static_cast<double>(spanX) / kCellSize) + 1.0;
    double countZ = std::floor(static_cast<double>(spanZ) / kCellSize) + 1.0;
    const double budget = kCellsPerParticipant * static_cast<double>(placed) + kMinCells;
    if (!(countX * countZ <= budget)) {
        // Shrink both axes by the same factor; an axis that would drop below
        // one cell leaves its share to the other.
        const double factor = std::sqrt(budget / (countX * countZ));
        const double shrunkZ = std::floor(countZ * factor);
        countZ = shrunkZ >= 1.0 ? std::min(shrunkZ, budget) : 1.0;
        countX = std::max(1.0, std::min(countX, std::floor(budget / countZ)));
    }
    _cellsX = static_cast<int>(countX);
    _cellsZ = static_cast<int>(countZ);
    _minX = minX;
    _maxX = maxX;
    _minZ = minZ;
    _maxZ = maxZ;
    _inverseCellX = 1.f / CellSizeFor(spanX, countX);
    _inverseCellZ = 1.f / CellSizeFor(spanZ, countZ);
}

// Monotonic in x: a point between two others falls in a cell between theirs,
// whatever the rounding; the cell ranges of the questions rely on it.
int TargettableGrid::CellX(float x) const {
    const float f = (x - _minX) * _inverseCellX;
    if (!(f >= 0.f)) return 0;
    if (f >= static_cast<float>(_cellsX - 1)) return _cellsX - 1;
    return static_cast<int>(f);
}

int TargettableGrid::CellZ(float z) const {
    const float f = (z - _minZ) * _inverseCellZ;
    if (!(f >= 0.f)) return 0;
    if (f >= static_cast<float>(_cellsZ - 1)) return _cellsZ - 1;
    return static_cast<int>(f);
}

TargettableGrid::CellRange TargettableGrid::CellsAround(glm::vec3 position, float reach) const {
    // No margin is needed: rounding is monotonic, so an entry beyond
    // position.x + reach has a rounded x distance of at least `reach` and a
    // squared distance of at least reach * reach, and an entry up to it lies
    // up to the rounded sum.
    return {CellX(position.x - reach), CellX(position.x + reach), CellZ(position.z - reach), CellZ(position.z + reach)};
}

bool TargettableGrid::OutOfReach(glm::vec3 position, float reach) const {
    // Cells at the border hold everything beyond them too, so a point far
    // outside would still test the border's entries; by the same monotonic
    // rounding as above, nothing beyond the bounds' reach can be inside.
    return _items.empty() || position.x + reach < _minX || position.x - reach > _maxX || position.z + reach < _minZ ||
           position.z - reach > _maxZ;
}

bool TargettableGrid::AnyInside(glm::vec3 position, float radius, float radiusSq) const {
    const float reach = std::abs(radius);
    if (!(radiusSq > 0.f) || OutOfReach(position, reach)) return false;
    const CellRange range = CellsAround(position, reach);
    for (int z = range.z0; z <= range.z1; ++z)
        for (const Item *item = RowBegin(z, range.x0), *end = RowEnd(z, range.x1); item != end; ++item)
            if (PlanarSqrDistance(position, item->x, item->z) < radiusSq) return true;
    return false;
}

std::vector<ITargettable*> TargettableGrid::AllInside(glm::vec3 position, float radius, float radiusSq) const {
    std::vector<ITargettable*> inside;
    const float reach = std::abs(radius);
    if (!(radiusSq > 0.f) || OutOfReach(position, reach)) return inside;
    std::vector<std::uint32_t> indices;
    const CellRange range = CellsAround(position, reach);
    for (int z = range.z0; z <= range.z1; ++z)
        for (const Item *item = RowBegin(z, range.x0), *end = RowEnd(z, range.x1); item != end; ++item)
            if (PlanarSqrDistance(position, item->x, item->z) < radiusSq) indices.push_back(item->entry);
    std::sort(indices.begin(), indices.end());
    inside.reserve(indices.size());
    for (std::uint32_t index : indices) inside.push_back(_entries[index].Target());
    return inside;
}

ITargettable* TargettableGrid::Nearest(glm::vec3 position) const {
    if (_firstSearchable == _entries.size()) return nullptr;
    // The walk starts from the first entry and replaces it only by a strictly
    // nearer one, so a first entry at no comparable distance stays.
    const Entry& first = _entries[_firstSearchable];
    if (std::isnan(PlanarSqrDistance(position, first.x, first.z))) return first.Target();

    std::uint32_t best = kNone;
    float bestSq = std::numeric_limits<float>::infinity();
    auto consider = [&](std::uint32_t index, float sq) {
        if (sq < bestSq || (sq == bestSq && index < best)) {
            best = index;
            bestSq = sq;
        }
    };
    for (std::uint32_t index : _unplaced)
        consider(index, PlanarSqrDistance(position, _entries[index].x, _entries[index].z));
    auto considerCells = [&](int z, int x0, int x1) {
        for (const Item *item = RowBegin(z, x0), *end = RowEnd(z, x1); item != end; ++item)
            consider(item->entry, PlanarSqrDistance(position, item->x, item->z));
    };

    // Rings of cells around the asked point, until the best so far cannot be
    // matched by anything outside the rings searched.
    if (!_items.empty()) {
        const int cx = CellX(position.x), cz = CellZ(position.z);
        for (int k = 0;; ++k) {
            const int x0 = std::max(cx - k, 0), x1 = std::min(cx + k, _cellsX - 1);
            if (cz - k >= 0) considerCells(cz - k, x0, x1);
            if (k > 0 && cz + k < _cellsZ) considerCells(cz + k, x0, x1);
            for (int z = std::max(cz - k + 1, 0); z <= std::min(cz + k - 1, _cellsZ - 1); ++z) {
                if (cx - k >= 0) considerCells(z, cx - k, cx - k);
                if (k > 0 && cx + k < _cellsX) considerCells(z, cx + k, cx + k);
            }
            if (cx - k <= 0 && cx + k >= _cellsX - 1 && cz - k <= 0 && cz + k >= _cellsZ - 1) break;
            if (best != kNone && std::isfinite(bestSq)) {
                // The rounded root may fall short of the true one, and a
                // squared distance may underflow: widen so that anything at
                // most bestSq away lies within.
                const CellRange rival = CellsAround(position, std::sqrt(bestSq) * (1.f + 1e-5f) + 1e-22f);
                if (rival.x0 >= cx - k && rival.x1 <= cx + k && rival.z0 >= cz - k && rival.z1 <= cz + k) break;
            }
        }
    }
    return _entries[best].Target();
}

}  // namespace game
