/*
 * Runs particle effects on the CPU. play() starts a cycle with a burst and any prewarm, and
 * update() then passes the frame time to simulate(). That moves and expires the live particles
 * first and emits new ones afterwards, so a fresh particle is not aged in the step that made it.
 * The cycle time and emission debt carry over between steps, and a finished one-shot system may
 * destroy its object at the end of one. sizeOf() and colorOf() work out a particle's look from its
 * age without changing it.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"

namespace engine {

ENGINE_REGISTER(ParticleSystem)

void ParticleSystem::describe(Fields<ParticleSystem>& f) {
    f.base<Component>();
    f.add("playOnAwake", &ParticleSystem::playOnAwake, "starts playing when it enters the scene");
    f.add("looping", &ParticleSystem::looping, "repeats its cycle until stopped");
    f.add("duration", &ParticleSystem::duration, "seconds of emission per cycle");
    f.add("prewarm", &ParticleSystem::prewarm, "seconds simulated at once when it starts playing");
    f.add("burst", &ParticleSystem::burst, "particles emitted at once at the start of a cycle");
    f.add("rate", &ParticleSystem::rate, "particles per second during the cycle");
    f.add("lifetime", &ParticleSystem::lifetime, "[min, max] seconds a particle lives");
    f.add("startSpeed", &ParticleSystem::startSpeed, "[min, max] initial speed");
    f.add("direction", &ParticleSystem::direction, "local axis of the emission cone");
    f.add("coneAngle", &ParticleSystem::coneAngle, "half angle of the cone in degrees (180: all round)");
    f.add("emitRadius", &ParticleSystem::emitRadius, "radius of the sphere particles start in");
    f.add("gravity", &ParticleSystem::gravity, "downward acceleration (negative rises)");
    f.add("drag", &ParticleSystem::drag, "share of speed lost per second");
    f.add("startSize", &ParticleSystem::startSize, "[min, max] initial size");
    f.add("sizeOverLife", &ParticleSystem::sizeOverLife, "size factor over the particle's life 0..1");
    f.add("startColor", &ParticleSystem::startColor, "colour at birth");
    f.add("startColorAlt", &ParticleSystem::startColorAlt, "second birth colour; each particle picks one");
    f.add("endColor", &ParticleSystem::endColor, "colour at death (fade alpha to 0)");
    f.add("picture", &ParticleSystem::picture, "registered picture of one particle");
    f.add("additive", &ParticleSystem::additive, "adds light (fire, sparks) instead of covering (smoke)");
    f.add("maxParticles", &ParticleSystem::maxParticles, "cap on live particles");
    f.add("destroyOnFinish", &ParticleSystem::destroyOnFinish, "one-shot: destroy the object once every particle died");
}

// Seeds the generator on the first play only, from the object's slot index, so a replay continues
// the random sequence. Particles still alive from an earlier run are kept.
void ParticleSystem::play() {
    if (!played_) rng_.seed(static_cast<std::uint32_t>(object().slot().index * 2654435761u + 1u));
    emitting_ = true;
    played_ = true;
    cycleTime_ = 0.f;
    emitDebt_ = 0.f;
    emit(burst);
    // Fixed steps, so a prewarmed effect looks the same whatever the frame rate.
    constexpr float kStep = 1.f / 30.f;
    // A step can finish the effect and destroy the object, hence the check before each one. Time
    // is rounded up to whole steps: a prewarm of 0.05 runs two, about 0.067 seconds.
    for (float t = 0.f; t < prewarm && objectPtr() && !object().isDestroying(); t += kStep) simulate(kStep);
}

// played_ stays set, so a stopped one-shot system can still destroy its object in a later
// simulate().
void ParticleSystem::stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::onEnable() {
    detail::LiveList<ParticleSystem>::join(this, liveSlot_);
    // Without the played_ test, disabling and enabling again would restart the effect; as it is,
    // it carries on from where it was.
    if (playOnAwake && !played_) play();
}

void ParticleSystem::update() { simulate(engineTime().deltaTime()); }

float ParticleSystem::random(glm::vec2 range) {
    const float t = std::uniform_real_distribution<float>(0.f, 1.f)(rng_);
    return range.x + (range.y - range.x) * t;
}

// Particles beyond maxParticles are dropped, not owed to a later step. Position and rotation are
// read once, at emission, so live particles do not follow the object.
void ParticleSystem::emit(int count) {
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::quat rotation = t.rotation();
    const glm::vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
    // A basis around the cone axis.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper is chosen away from the axis so that this product cannot vanish: axis (0, 1, 0)
    // takes helper (1, 0, 0) and gives side (0, 0, 1).
    const glm::vec3 side = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 up = glm::cross(axis, side);
    // The cosine drawn below lies between this and 1. A cone angle of 60 gives 0.5, so a draw of
    // 0.5 yields 0.75, about 41 degrees off the axis; 180 gives -1, the full sphere.
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.f, 180.f)));
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // Uniform over the spherical cap of the cone.
        const float cosTheta = 1.f - random({0.f, 1.f}) * (1.f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
        const float phi = random({0.f, glm::two_pi<float>()});
        const glm::vec3 local = axis * cosTheta + (side * std::cos(phi) + up * std::sin(phi)) * sinTheta;
        const glm::vec3 dir = rotation * local;
        Particle p;
        // Volume grows with the cube of the radius, so the cube root spreads particles evenly
        // instead of crowding the centre: a draw of 0.125 lands at half the radius.
        p.position = origin + dir * (emitRadius * std::cbrt(random({0.f, 1.f})));
        p.velocity = dir * random(startSpeed);
        // The lower limit keeps the divisions by lifetime in sizeOf() and colorOf() away from
        // zero.
        p.lifetime = std::max(0.01f, random(lifetime));
        p.size = random(startSize);
        p.spin = random({0.f, glm::two_pi<float>()});
        p.color = random({0.f, 1.f}) < 0.5f ? startColor : startColorAlt;
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0.f) dt = 0.f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        // Limited at 0 so that strong drag in a long step stops a particle instead of reversing
        // it: drag 20 over 0.1 seconds would give a factor of -1.
        p.velocity *= std::max(0.f, 1.f - drag * dt);
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        cycleTime_ += dt;
        // Fractions of a particle are carried over: rate 10 over 0.25 seconds makes 2.5, so 2 are
        // emitted and 0.5 waits.
        emitDebt_ += rate * dt;
        const int due = static_cast<int>(emitDebt_);
        emitDebt_ -= float(due);
        emit(due);
        if (cycleTime_ >= duration) {
            if (looping) {
                // Keeps the overshoot, so cycles do not drift: 1.02 with a duration of 1 goes on
                // at 0.02. The lower limit avoids fmod by zero.
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
                emit(burst);
            } else {
                emitting_ = false;
            }
        }
    }
    // played_ keeps a system that has not started yet from counting as finished.
    if (played_ && destroyOnFinish && !looping && !isAlive() && objectPtr() && !objectPtr()->isDestroying() &&
        Engine::exists() && subtreeFinished())
        Engine::current().destroy(objectPtr());
}

// A system that never played is not alive, so it does not hold up the end.
bool ParticleSystem::subtreeFinished() const {
    // Looping parts below never finish by themselves; they go with the object.
    for (const ParticleSystem* s : object().getComponentsInChildren<ParticleSystem>())
        if (!s->looping && s->isAlive()) return false;
    return true;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float life = p.age / p.lifetime;
    return p.size * (sizeOverLife.empty() ? 1.f : sizeOverLife.evaluate(life));
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return {p.color.r + (endColor.r - p.color.r) * t, p.color.g + (endColor.g - p.color.g) * t,
            p.color.b + (endColor.b - p.color.b) * t, p.color.a + (endColor.a - p.color.a) * t};
}

// all() hands out bare pointers, so the entry must go before the object does.
ParticleSystem::~ParticleSystem() { detail::LiveList<ParticleSystem>::leave(liveSlot_); }

void ParticleSystem::onDisable() { detail::LiveList<ParticleSystem>::leave(liveSlot_); }

}  // namespace engine
