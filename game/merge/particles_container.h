#pragma once
// The board's hint effects: the mark on the dragged squad's cell, the mark on
// its merge partner, and the pair of marks on a mergeable pair while idle.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/prefab.h"

namespace game {

class ParticlesContainer {
public:
    enum class ParticleType {
        CurrentDraggingUnit = 0,
        UnitCanBeMergedWithCurrentDraggingUnit = 1,
        UnitsCanBeMerged = 2
    };
    static constexpr int PARTICLE_TYPE_COUNT = 3;

    ParticlesContainer(std::shared_ptr<const engine::Prefab> usingUnit,
                       std::shared_ptr<const engine::Prefab> unitCanBeMerged,
                       std::shared_ptr<const engine::Prefab> unitsCanBeMerged);

    // Places a copy of the kind's template where the template stands (the
    // caller moves it); with `destroyOldParticles` the kind's older copies go
    // first. Null when the kind has no template.
    engine::Object* CreateParticle(ParticleType type, bool destroyOldParticles);
    void DestroyParticles(ParticleType type);
    bool IsParticleExists(ParticleType type) const;

private:
    std::array<std::shared_ptr<const engine::Prefab>, PARTICLE_TYPE_COUNT> _particles;
    std::array<std::vector<engine::Handle<engine::Object>>, PARTICLE_TYPE_COUNT> _createdParticles;
};

}  // namespace game
