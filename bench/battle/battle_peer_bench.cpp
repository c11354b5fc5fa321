// One battle workload two ways, to see what the engine costs over the bare
// step: N soldiers a side on an open field, each walking at the nearest
// enemy and, once in range, hitting it on a timer until one side is gone.
//
// In the engine every soldier is a scene object with a component that does
// this in its update, targets held by handle, the dead destroyed at the end
// of the frame. The peer is a plain loop over an array of structs doing the
// same step by the same rules, in the same order, so both play the same
// battle (the survivors printed must agree).
//
//   bench_battle_peer [--frames F] [units a side ...]     default: 200 1000
//
// Pinned to one core; both run in the same process one after the other, so
// the ratio holds while the machine's load moves the milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "bench/battle/one_core.h"
#include "engine/core/engine.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr float kSpeed = 3.f;
constexpr float kAttackRange = 4.5f;
constexpr float kDamage = 8.f;
constexpr float kHealth = 60.f;
constexpr float kAttackPeriod = 1.f;
// A soldier looks for the nearest enemy again when its target falls, and
// every eighth frame, staggered over the soldiers.
constexpr int kRetargetPeriod = 8;
constexpr int kColumns = 30;
constexpr float kSpacing = 1.6f;
constexpr float kFrontGap = 24.f;

// Row-major blocks kColumns wide, side 0 from z = 0 back, side 1 from the gap on.
glm::vec3 StartPosition(int side, int index) {
    const float x = (static_cast<float>(index % kColumns) - (kColumns - 1) / 2.f) * kSpacing;
    const float row = static_cast<float>(index / kColumns) * kSpacing;
    return {x, 0.f, side == 0 ? -row : kFrontGap + row};
}

bool Retargets(long frame, int id) { return (frame + id) % kRetargetPeriod == 0; }

// The move toward a target `toTarget` away: at most a frame's walk, stopping
// at attack range. Returns whether the target is in range.
bool Approach(glm::vec3& position, glm::vec3 toTarget) {
    const float distance = glm::length(toTarget);
    if (distance <= kAttackRange) return true;
    position += toTarget / distance * std::min(kSpeed * kFrameTime, distance - kAttackRange);
    return false;
}

// --- The peer: a plain list walk ----------------------------------------------

struct PlainSoldier {
    glm::vec3 position;
    float health = kHealth;
    float attackTimer = kAttackPeriod;
    int target = -1;
    int id = 0;
};

class PlainBattle {
public:
    explicit PlainBattle(int perSide) {
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < perSide; ++i)
                _sides[side].push_back({StartPosition(side, i), kHealth, kAttackPeriod, -1, i});
    }

    void Step(long frame) {
        for (int side = 0; side < 2; ++side) {
            std::vector<PlainSoldier>& enemies = _sides[1 - side];
            for (PlainSoldier& soldier : _sides[side]) {
                if (soldier.health <= 0.f) continue;
                if (soldier.target < 0 || enemies[static_cast<std::size_t>(soldier.target)].health <= 0.f ||
                    Retargets(frame, soldier.id))
                    soldier.target = Nearest(enemies, soldier.position);
                if (soldier.target < 0) continue;
                PlainSoldier& target = enemies[static_cast<std::size_t>(soldier.target)];
                if (!Approach(soldier.position, target.position - soldier.position)) continue;
                soldier.attackTimer -= kFrameTime;
                if (soldier.attackTimer > 0.f) continue;
                soldier.attackTimer = kAttackPeriod;
                target.health -= kDamage;
            }
        }
    }

    int Alive(int side) const {
        return static_cast<int>(std::count_if(_sides[side].begin(), _sides[side].end(),
                                              [](const PlainSoldier& s) { return s.health > 0.f; }));
    }

private:
    static int Nearest(const std::vector<PlainSoldier>& enemies, glm::vec3 from) {
        int best = -1;
        float bestSq = 0.f;
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            if (enemies[i].health <= 0.f) continue;
            const glm::vec3 d = enemies[i].position - from;
            const float sq = glm::dot(d, d);
            if (best < 0 || sq < bestSq) {
                best = static_cast<int>(i);
                bestSq = sq;
            }
        }
        return best;
    }

    std::vector<PlainSoldier> _sides[2];
};

// --- The same in the engine ---------------------------------------------------

class PeerSoldier;

// Both sides' soldiers in the order they were made; the fallen leave at the
// start of the next frame, before any soldier moves.
struct PeerField {
    std::vector<engine::Handle<PeerSoldier>> sides[2];
    long frame = 0;
};

class PeerSoldier : public engine::Component {
    ENGINE_REFLECTED(PeerSoldier)
public:
    static void describe(engine::Fields<PeerSoldier>&) {}
    PeerField* field = nullptr;
    int side = 0;
    int id = 0;
    float health = kHealth;

protected:
    void update() override {
        if (health <= 0.f) return;
        PeerSoldier* target = _target.get();
        if (!target || target->health <= 0.f || Retargets(field->frame, id)) target = Nearest();
        _target = target;
        if (!target) return;
        glm::vec3 position = transform().position();
        const bool inRange = Approach(position, target->transform().position() - position);
        if (!inRange) {
            transform().setPosition(position);
            return;
        }
        _attackTimer -= kFrameTime;
        if (_attackTimer > 0.f) return;
        _attackTimer = kAttackPeriod;
        target->health -= kDamage;
        if (target->health <= 0.f) engine::Engine::current().destroy(&target->object());
    }

private:
    PeerSoldier* Nearest() const {
        PeerSoldier* best = nullptr;
        float bestSq = 0.f;
        const glm::vec3 from = transform().position();
        for (const auto& handle : field->sides[1 - side]) {
            PeerSoldier* enemy = handle.get();
            if (!enemy || enemy->health <= 0.f) continue;
            const glm::vec3 d = enemy->transform().position() - from;
            const float sq = glm::dot(d, d);
            if (!best || sq < bestSq) {
                best = enemy;
                bestSq = sq;
            }
        }
        return best;
    }

    engine::Handle<PeerSoldier> _target;
    float _attackTimer = kAttackPeriod;
};
ENGINE_REGISTER(PeerSoldier)

// Made first, so it updates before every soldier.
class PeerFieldKeeper : public engine::Component {
    ENGINE_REFLECTED(PeerFieldKeeper)
public:
    static void describe(engine::Fields<PeerFieldKeeper>&) {}
    PeerField* field = nullptr;

protected:
    void update() override {
        ++field->frame;
        for (auto& side : field->sides)
            std::erase_if(side, [](const engine::Handle<PeerSoldier>& soldier) { return !soldier; });
    }
};
ENGINE_REGISTER(PeerFieldKeeper)

struct Figures {
    double engineMs = 0, plainMs = 0;
    int engineAlive[2] = {0, 0}, plainAlive[2] = {0, 0};
};

double MsSince(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

Figures Run(int perSide, int frames) {
    Figures figures;
    {
        engine::Engine engine;
        PeerField field;
        engine::Scene& scene = engine.scenes().activeScene();
        scene.createObject("Field")->addComponent<PeerFieldKeeper>()->field = &field;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < perSide; ++i) {
                engine::Object* body = scene.createObject(side == 0 ? "Player" : "Enemy");
                body->transform().setPosition(StartPosition(side, i));
                auto* soldier = body->addComponent<PeerSoldier>();
                soldier->field = &field;
                soldier->side = side;
                soldier->id = i;
                field.sides[side].emplace_back(soldier);
            }
        // The field keeper counts frames from 1 on its first update; the
        // plain loop below is given the same numbers.
        const auto begin = std::chrono::steady_clock::now();
        for (int frame = 0; frame < frames; ++frame) engine.runFrame(kFrameTime);
        figures.engineMs = MsSince(begin) / frames;
        for (int side = 0; side < 2; ++side)
            figures.engineAlive[side] = static_cast<int>(
                std::count_if(field.sides[side].begin(), field.sides[side].end(),
                              [](const engine::Handle<PeerSoldier>& s) { return s && s.get()->health > 0.f; }));
    }
    PlainBattle plain(perSide);
    const auto begin = std::chrono::steady_clock::now();
    for (long frame = 1; frame <= frames; ++frame) plain.Step(frame);
    figures.plainMs = MsSince(begin) / frames;
    for (int side = 0; side < 2; ++side) figures.plainAlive[side] = plain.Alive(side);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const bool framesFlag = std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc;
        const int number = bench::PositiveNumber(framesFlag ? argv[++i] : argv[i], 100'000);
        if (number == 0) {
            std::fprintf(stderr,
                         "bench_battle_peer: \"%s\" is not a whole number from 1 to 100000\n"
                         "usage: %s [--frames F] [units a side ...]\n",
                         argv[i], argv[0]);
            return 2;
        }
        if (framesFlag) frames = number;
        else sizes.push_back(number);
    }
    if (sizes.empty()) sizes = {200, 1000};
    bench::PinToOneCore();
    std::printf("%9s %7s %14s %14s %7s %s\n", "per side", "frames", "engine ms", "plain loop ms", "ratio",
                "alive at the end (engine, plain)");
    for (int n : sizes) {
        const Figures f = Run(n, frames);
        const bool same = f.engineAlive[0] == f.plainAlive[0] && f.engineAlive[1] == f.plainAlive[1];
        std::printf("%9d %7d %14.3f %14.3f %7.2f %d/%d, %d/%d%s\n", n, frames, f.engineMs, f.plainMs,
                    f.engineMs / f.plainMs, f.engineAlive[0], f.engineAlive[1], f.plainAlive[0], f.plainAlive[1],
                    same ? "" : "  (the two battles differ)");
    }
    return 0;
}
