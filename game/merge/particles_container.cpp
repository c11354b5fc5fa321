/*
 * Spawns copies of the hint templates and remembers them by kind, so that a whole kind can be
 * removed in one call. The enum value indexes both the templates and the lists of copies, so its
 * values must stay within PARTICLE_TYPE_COUNT.
 */
#include "game/merge/particles_container.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace game {

ParticlesContainer::ParticlesContainer(std::shared_ptr<const engine::Prefab> usingUnit,
                                       std::shared_ptr<const engine::Prefab> unitCanBeMerged,
                                       std::shared_ptr<const engine::Prefab> unitsCanBeMerged)
    : _particles{std::move(usingUnit), std::move(unitCanBeMerged), std::move(unitsCanBeMerged)} {}

engine::Object* ParticlesContainer::CreateParticle(ParticleType type, bool destroyOldParticles) {
    if (destroyOldParticles) DestroyParticles(type);
    const auto index = static_cast<std::size_t>(type);
    // Checked after the removal above, so old copies go even when no new one can be made.
    if (!_particles[index]) return nullptr;
    engine::Object* particle = engine::Engine::current().instantiate(_particles[index]->root());
    _createdParticles[index].emplace_back(particle);
    return particle;
}

void ParticlesContainer::DestroyParticles(ParticleType type) {
    auto& created = _createdParticles[static_cast<std::size_t>(type)];
    // Copies are held by handle, so one that was destroyed elsewhere is skipped here.
    for (const auto& particle : created)
        if (engine::Object* alive = particle.get()) engine::Engine::current().destroy(alive);
    created.clear();
}

bool ParticlesContainer::IsParticleExists(ParticleType type) const {
    // Tells whether copies are recorded, not whether they are alive: the list empties only through
    // DestroyParticles.
    return !_createdParticles[static_cast<std::size_t>(type)].empty();
}

}  // namespace game
