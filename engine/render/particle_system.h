#pragma once
// Particle effects: muzzle flashes, explosions, smoke, confetti, dust, ice,
// hint glows. Particles live in world space and are simulated in update()
// whether or not anything draws them, so a headless run ends effects at the
// same frame as a rendered one. A finished one-shot effect destroys its
// object when asked to (effect copies end their own life); an effect of
// several systems (fire, sparks, smoke) goes once the last of the one-shot
// systems below it has finished as well.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/core/live_list.h"
#include "engine/core/object.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float size = 1.f;
    float spin = 0.f;  // radians
    Color color{};     // start colour of this particle (colours may vary per particle)
};

class ParticleSystem final : public Component {
    ENGINE_REFLECTED(ParticleSystem)
public:
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1.f;  // emission time of one cycle
    float prewarm = 0.f;   // seconds run at once on play, so a loop starts in full flow
    int burst = 0;         // particles at the start of each cycle
    float rate = 10.f;     // particles per second while emitting
    glm::vec2 lifetime{0.6f, 1.f};
    glm::vec2 startSpeed{1.f, 2.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // local axis of the emission cone
    float coneAngle = 25.f;              // half angle in degrees; 180 emits all round
    float emitRadius = 0.f;              // particles start inside this sphere
    float gravity = 0.f;                 // downward acceleration; negative rises
    float drag = 0.f;                    // share of speed lost per second
    glm::vec2 startSize{0.3f, 0.5f};
    AnimationCurve sizeOverLife;  // factor over 0..1 of life; empty: 1
    Color startColor{1.f, 1.f, 1.f, 1.f};
    Color startColorAlt{1.f, 1.f, 1.f, 1.f};  // each particle picks between the two
    Color endColor{1.f, 1.f, 1.f, 0.f};
    std::string picture = "glow";
    bool additive = false;
    int maxParticles = 300;
    bool destroyOnFinish = true;  // one-shot effects remove their object when done

    static void describe(Fields<ParticleSystem>& f);
    ~ParticleSystem() override;
    // Every enabled, active one, in no particular order.
    static const std::vector<ParticleSystem*>& all() { return detail::LiveList<ParticleSystem>::items(); }

    void play();
    // Stops emitting; live particles finish unless `clear`.
    void stop(bool clear = false);
    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still in the air.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Current size and colour of a particle, for drawing.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    // Advances by `dt` seconds (update() does this with the frame time).
    void simulate(float dt);

protected:
    void onDisable() override;
    void onEnable() override;
    void update() override;

private:
    friend class detail::LiveList<ParticleSystem>;
    std::size_t liveSlot_ = detail::LiveList<ParticleSystem>::kNone;
    void emit(int count);
    bool subtreeFinished() const;
    float random(glm::vec2 range);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool played_ = false;
    float cycleTime_ = 0.f;
    float emitDebt_ = 0.f;
    std::minstd_rand rng_;
};

}  // namespace engine
