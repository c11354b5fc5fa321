#pragma once
// A uniform grid over one battle participant list, so that the target
// finder's questions look at the participants near the asked point instead of
// the whole list. The answers equal a walk of the list in its order: planar
// squared distances computed as TargetFinder::GetSqrDistance does, strictly
// inside a radius, ties to the earlier entry, participants whose handle is
// dead skipped.
//
// Staying exact. The grid keeps a snapshot of the list: every entry with its
// list index, its aiming point's transform and that transform's pose version.
// Refresh, called before every question, brings it up to date:
//   - in a new frame the snapshot is carried over when the list is what
//     remains of it after removals: each entry's handle and aiming point's
//     object are checked again (either may have died at the end of the
//     previous frame), an aiming point whose object died is asked for again,
//     and only the aiming points whose pose version moved are read again.
//     A big battle's participants mostly stand or walk, and a fresh snapshot
//     fetched every participant and its aiming point every frame; any other
//     list (a participant added) takes the snapshot afresh;
//   - within a frame a shorter list means removals; they keep the relative
//     order of the rest, so the removed entries are found by one merge walk
//     and the captured indices still order the survivors correctly;
//   - within a frame a change of the global pose epoch means something moved
//     somewhere; the entries whose aiming point changed pose version re-read
//     their position.
// So every answer uses current positions and current membership, whatever
// moved or died between two questions. Pointers are only followed after
// their handles were checked in the frame, which is safe because the engine
// defers destruction to the end of the frame. Main thread only.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "game/battle/i_targettable.h"

namespace game {

// Squared distance on the ground plane from `from` to (x, z); height ignored.
inline float PlanarSqrDistance(glm::vec3 from, float x, float z) {
    const float dx = from.x - x;
    const float dz = from.z - z;
    return dx * dx + dz * dz;
}

class TargettableGrid {
public:
    // Brings the grid up to date with `list` in engine frame `frame`.
    void Refresh(const TargettableList& list, std::int64_t frame);

    // `radiusSq` is the radius squared as the list walk computes it; both
    // must be finite, as must the planar coordinates of `position`.
    bool AnyInside(glm::vec3 position, float radius, float radiusSq) const;
    // In list order.
    std::vector<ITargettable*> AllInside(glm::vec3 position, float radius, float radiusSq) const;
    // The walk's nearest: the first entry unless a later one is strictly
    // nearer. Null when no participant is left.
    ITargettable* Nearest(glm::vec3 position) const;

private:
    // 40 bytes, as many as the snapshot's entries have always taken: the
    // battle's heap, and with it the physics, lays out as before.
    struct Entry {
        engine::Handle<ITargettable> handle;
        const engine::Transform* aim = nullptr;  // followed only while aimObject lives
        engine::Handle<engine::Object> aimObject;
        std::uint32_t poseVersion = 0;
        float x = 0.f, z = 0.f;
        bool alive = false;  // the handle's target existed when last checked
        bool inList = true;  // false once removed from the list
        bool Searchable() const { return alive && inList; }
        // Valid within the frame of the last check, while Searchable().
        ITargettable* Target() const { return handle.get(); }
    };
    // A searchable entry in its cell, with its position at hand.
    struct Item {
        float x, z;
        std::uint32_t entry;
    };
    struct CellRange {
        int x0, x1, z0, z1;
    };

    void TakeSnapshot(const TargettableList& list, std::int64_t frame);
    // False, with the entries left unusable, when `list` is not what remains
    // of the snapshot after removals.
    bool CarryOver(const TargettableList& list, std::int64_t frame);
    // The entry's aiming point asked of `target`, and its position.
    static void Aim(Entry& entry, ITargettable& target);
    static void ReadPosition(Entry& entry);
    // False when `list` is not what remains of the snapshot after removals.
    bool DropRemoved(const TargettableList& list);
    // True when a searchable entry's planar position changed.
    bool RereadMoved();
    void Bucket();
    void SizeCells(float minX, float maxX, float minZ, float maxZ, std::size_t placed);

    int CellX(float x) const;
    int CellZ(float z) const;
    // The cells that hold every entry whose rounded squared distance from
    // `position` is below reach * reach: those within `reach` on both axes.
    CellRange CellsAround(glm::vec3 position, float reach) const;
    // True when no entry can lie within `reach` of `position` on both axes.
    bool OutOfReach(glm::vec3 position, float reach) const;
    // Items of cells [x0, x1] of row z, which lie next to each other.
    const Item* RowBegin(int z, int x0) const {
        return _items.data() + _cellStart[static_cast<std::size_t>(z * _cellsX + x0)];
    }
    const Item* RowEnd(int z, int x1) const {
        return _items.data() + _cellStart[static_cast<std::size_t>(z * _cellsX + x1 + 1)];
    }

    std::vector<Entry> _entries;  // in list order at the snapshot
    std::size_t _listSize = 0;
    std::int64_t _frame = -1;
    std::uint64_t _poseEpoch = 0;

    // Cell (x, z) holds _items[_cellStart[z * _cellsX + x], _cellStart[... + 1]),
    // in list order.
    std::vector<std::uint32_t> _cellStart;
    std::vector<Item> _items;
    // Scratch of Bucket, kept so that a rebuild allocates nothing.
    std::vector<Item> _placing;
    std::vector<std::uint32_t> _placingCell;
    // Searchable entries with a non-finite coordinate: never inside a finite
    // radius, but the walk may still pick one as the nearest.
    std::vector<std::uint32_t> _unplaced;
    std::uint32_t _firstSearchable = 0;                        // == _entries.size() when none
    float _minX = 0.f, _maxX = 0.f, _minZ = 0.f, _maxZ = 0.f;  // bounds of the placed entries
    float _inverseCellX = 0.f, _inverseCellZ = 0.f;
    int _cellsX = 0, _cellsZ = 0;
};

}  // namespace game
