// The whole battle step, headless on one core: N player soldiers against N
// enemy soldiers on a long open field, with the game's own units, behaviour,
// battle controller, target finder and projectiles on the engine's physics,
// navigation and animators. The enemies stand in one zone, so the whole enemy
// army wakes when the first of them is attacked.
//
// Every frame is stepped at 1/60 s and Engine::runFrame is timed from the
// battle's start to its end (or the frame limit). Each case runs in a child
// process of its own, so that its peak resident memory (VmHWM) is its own.
//
//   bench_battle [--frames F] [--content DIR] [--hash] [units a side ...]
//
// --hash prints a hash of the battle as it went (every unit's position every
// frame, every rigid body's every half second): two builds that play the
// same battle print the same hash. It walks the scene between frames, so
// compare hashes of runs that both ask for it.
//
// Default: 100, 1000 and 2000 a side, 60 s of battle, the source tree's
// content (another folder measures a change of the soldier templates).
#include <sys/wait.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/battle/one_core.h"
#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/memory/huge_page_heap.h"
#include "engine/platform/prefs/prefs_store.h"
#include "game/battle/battle_controller_system.h"
#include "game/battle/enemy_zone.h"
#include "game/battle/projectiles/projectiles_factory.h"
#include "game/battle/target_finder.h"
#include "game/battle/unit_config.h"
#include "game/battle/unit_controller.h"
#include "game/battle/weapon_container.h"
#include "game/core/i_coroutine_system.h"
#include "game/progress/levels_loading_system.h"

// Every heap allocation of the process is counted, so that the battle
// frame's own can be told (the bench runs on one thread).
namespace {
std::uint64_t g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace game {
namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr int kColumns = 30;
constexpr float kSpacing = 1.6f;
// Between the two fronts when the battle starts: a few seconds' march.
constexpr float kFrontGap = 24.f;
constexpr float kFieldWidth = 80.f;
constexpr int kBoardFrames = 30;
// The same battle every run.
constexpr std::uint64_t kSeed = 12;

// Both sides alike, so that the armies wear each other down for a long
// fight: riflemen, with every fifth unit firing rockets so that blasts are
// part of the load. The tuning is the bench's own, not the shipped balance,
// so that the workload stays put when the game is rebalanced.
const char* const kPlayerFigure = "units/soldier/body_00.json";
const char* const kEnemyFigure = "battle/enemies/rifleman.json";
const char* const kEnemyRocketFigure = "battle/enemies/rocket_trooper.json";
bool IsRocketTrooper(int index) { return index % 5 == 4; }

std::shared_ptr<UnitConfig> Rifleman() {
    auto config = std::make_shared<UnitConfig>();
    config->AggroRadius = 9.f;
    config->AttackingSpeed = 1.f;
    config->HP = 60.f;
    config->Damage = 8.f;
    config->SpawningProjectile = ProjectileType::Bullet_0;
    config->MovementSpeed = 3.f;
    config->DelayBeforeSpawnProjectile = 0.12f;
    config->AttackingRadius = 4.5f;
    return config;
}

std::shared_ptr<UnitConfig> RocketTrooper() {
    auto config = std::make_shared<UnitConfig>();
    config->AggroRadius = 11.f;
    config->AttackingSpeed = 2.6f;
    config->HP = 60.f;
    config->Damage = 20.f;
    config->SpawningProjectile = ProjectileType::StraightRocket_0;
    config->ExplosionRange = 1.8f;
    config->MovementSpeed = 2.6f;
    config->DelayBeforeSpawnProjectile = 0.3f;
    config->AttackingRadius = 9.f;
    return config;
}

const char* const kProjectiles = "battle/projectiles.json";

class RoutineRunner : public engine::Component, public ICoroutineSystem {
    ENGINE_REFLECTED(RoutineRunner)
public:
    static void describe(engine::Fields<RoutineRunner>&) {}
    engine::RoutineHandle StartCoroutine(engine::Routine routine) override { return startRoutine(std::move(routine)); }
    void StopCoroutine(const engine::RoutineHandle& handle) override { stopRoutine(handle); }
};
ENGINE_REGISTER(RoutineRunner)

// Ticks the battle in the frame's update and late update, as the game flow's
// battle state does.
class BattleTicker : public engine::Component {
    ENGINE_REFLECTED(BattleTicker)
public:
    static void describe(engine::Fields<BattleTicker>&) {}
    BattleControllerSystem* battle = nullptr;

protected:
    void update() override { battle->Update(); }
    void lateUpdate() override { battle->LateUpdate(); }
};
ENGINE_REGISTER(BattleTicker)

// Where a frame's time goes. Clock modules added before, between and after
// the physics, navigation and animator modules stamp the time at every
// module phase; the stretches between the stamps are the modules' own work
// and the components' passes in between (see the frame order in
// engine/core/engine.h).
enum Share { kFixedUpdate, kPhysics, kUpdate, kNavigation, kAnimator, kLateUpdate, kEndOfFrame, kShareCount };
const char* const kShareNames[kShareCount] = {"fixed update", "physics",     "update",      "navigation",
                                              "animator",     "late update", "end of frame"};

struct FrameSplit {
    using Clock = std::chrono::steady_clock;
    std::array<double, kShareCount> ms{};
    Clock::time_point mark;

    void Start() {
        ms.fill(0);
        mark = Clock::now();
    }
    // Adds the time since the last stamp to `share`.
    void Stamp(Share share) {
        const Clock::time_point now = Clock::now();
        ms[share] += std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    }
};

// Stamps for the stretch that ends where this module is ticked: `before`
// names what ran since the previous stamp at each phase.
class SplitClock : public engine::Module {
public:
    struct Before {
        Share physicsStep, frameUpdate, render, endFrame;
    };
    SplitClock(FrameSplit& split, Before before) : _split(split), _before(before) {}

    void physicsStep(float) override { _split.Stamp(_before.physicsStep); }
    void frameUpdate() override { _split.Stamp(_before.frameUpdate); }
    void render() override { _split.Stamp(_before.render); }
    void endFrame() override { _split.Stamp(_before.endFrame); }

private:
    FrameSplit& _split;
    Before _before;
};

struct Figures {
    int perSide = 0;
    int frames = 0;
    double meanMs = 0, p95Ms = 0, worstMs = 0;
    // The physics steps' share alone: its 99th percentile and worst frame,
    // and the bodies in the world at that frame.
    double physicsP99Ms = 0, physicsWorstMs = 0;
    std::size_t bodiesAtPhysicsWorst = 0, mostBodies = 0;
    // Heap allocations inside Engine::runFrame.
    double allocationsPerFrame = 0;
    int framesAllocating = 0;
    double peakMb = 0;
    std::array<double, kShareCount> meanShareMs{}, worstFrameShareMs{};
    int worstFrame = 0;
    int playersLeft = 0, enemiesLeft = 0;
    std::uint64_t hash = 0;
    bool finished = false;
    bool failed = false;
};

double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// V is named by the caller: it must be the field's exact type.
template <class V>
void SetField(engine::Reflected& target, const char* name, std::type_identity_t<V> value) {
    *static_cast<V*>(target.typeInfo().field(name)->address(&target)) = std::move(value);
}

// The bench chooses each figure's side and tuning itself, so that the
// workload stays the same whatever the shipped templates say: the side, the
// unit config, the aiming point, and the gun as its weapon.
void Arm(engine::Object& body, TeamIndex team, std::shared_ptr<UnitConfig> config) {
    auto* unit = body.getComponent<UnitController>();
    SetField<TeamIndex>(*unit, "_team", team);
    SetField<std::shared_ptr<UnitConfig>>(*unit, "_config", std::move(config));
    SetField<engine::Handle<engine::Object>>(*unit, "_targetPoint", body.findChild("TargetPoint"));
    if (body.getComponentInChildren<WeaponContainer>(true)) return;
    engine::Object* gun = body.findChild("Gun");
    SetField<engine::Handle<engine::Object>>(*gun->addComponent<WeaponContainer>(), "_shootPoint",
                                             gun->findChild("Muzzle"));
}

// Row-major blocks kColumns wide, centred on x = 0; row 0 at `frontZ`, the
// rows going back along `back`.
glm::vec3 BlockPosition(int index, float frontZ, float back) {
    const float x = (static_cast<float>(index % kColumns) - (kColumns - 1) / 2.f) * kSpacing;
    return {x, 0.f, frontZ + back * static_cast<float>(index / kColumns) * kSpacing};
}

// The preference store in a scratch folder for one case (a won battle
// records the level as passed), removed afterwards.
class ScratchPrefs {
public:
    ScratchPrefs()
        : _dir(std::filesystem::temp_directory_path() / ("ironmarch_bench_battle_" + std::to_string(::getpid()))) {
        engine::openPrefs(_dir);
    }
    ~ScratchPrefs() {
        engine::closePrefs();
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    ScratchPrefs(const ScratchPrefs&) = delete;
    ScratchPrefs& operator=(const ScratchPrefs&) = delete;

private:
    std::filesystem::path _dir;
};

// The engine with the modules of a headless battle, each module between two
// clocks of `split`. Modules are one per class, so every clock is a class of
// its own.
void AddModules(engine::Engine& engine, FrameSplit& split, int perSide) {
    struct BeforePhysics : SplitClock {
        using SplitClock::SplitClock;
    };
    struct AfterPhysics : SplitClock {
        using SplitClock::SplitClock;
    };
    struct AfterNavigation : SplitClock {
        using SplitClock::SplitClock;
    };
    struct AfterAnimators : SplitClock {
        using SplitClock::SplitClock;
    };
    engine.addModule(
        std::make_unique<BeforePhysics>(split, SplitClock::Before{kFixedUpdate, kUpdate, kLateUpdate, kEndOfFrame}));
    engine.addModule(std::make_unique<engine::PhysicsWorld>());
    engine.addModule(
        std::make_unique<AfterPhysics>(split, SplitClock::Before{kPhysics, kPhysics, kEndOfFrame, kEndOfFrame}));
    engine::NavigationDef crowd;
    crowd.maxAgents = std::max(crowd.maxAgents, 2 * perSide);
    engine.addModule(std::make_unique<engine::Navigation>(crowd));
    engine.addModule(std::make_unique<AfterNavigation>(
        split, SplitClock::Before{kNavigation, kNavigation, kEndOfFrame, kEndOfFrame}));
    engine.addModule(std::make_unique<engine::AnimatorSystem>());
    engine.addModule(
        std::make_unique<AfterAnimators>(split, SplitClock::Before{kAnimator, kAnimator, kEndOfFrame, kEndOfFrame}));
}

// The field with both armies: the player's from z = 0 back, the enemy's
// (children of the "EnemiesContainer" object, in one zone) from the gap on,
// each as deep as its rows, with room to march behind both. Returns the
// player's bodies, or nothing when the content is missing.
std::vector<UnitController*> BuildField(engine::Engine& engine, int perSide) {
    engine::ContentLibrary& content = engine::content();
    auto playerFigure = content.loadTemplate(kPlayerFigure);
    auto enemyFigure = content.loadTemplate(kEnemyFigure);
    auto enemyRocketFigure = content.loadTemplate(kEnemyRocketFigure);
    if (!playerFigure || !enemyFigure || !enemyRocketFigure) return {};
    const auto rifleman = Rifleman(), rocketTrooper = RocketTrooper();
    auto configOf = [&](int index) { return IsRocketTrooper(index) ? rocketTrooper : rifleman; };
    engine::Scene& scene = engine.scenes().activeScene();

    const float depth = static_cast<float>((perSide + kColumns - 1) / kColumns) * kSpacing;
    const float fieldBack = -depth - 10.f, fieldFront = kFrontGap + depth + 110.f;
    engine::Object* ground = scene.createObject("Ground");
    ground->transform().setPosition({0.f, -0.5f, (fieldBack + fieldFront) / 2.f});
    const glm::vec3 groundSize{kFieldWidth, 1.f, fieldFront - fieldBack};
    ground->addComponent<engine::NavSurface>()->size = groundSize;
    ground->addComponent<engine::BoxCollider>()->setSize(groundSize);

    engine::Object* enemies = scene.createObject("Enemies");
    enemies->setTag(BattleControllerSystem::ENEMIES_CONTAINER_TAG);
    for (int i = 0; i < perSide; ++i) {
        const auto& figure = IsRocketTrooper(i) ? enemyRocketFigure : enemyFigure;
        engine::Object* body = engine.instantiate(figure->root(), enemies);
        Arm(*body, TeamIndex::Enemy, configOf(i));
        body->transform().setPosition(BlockPosition(i, kFrontGap, 1.f));
    }
    engine::Object* zoneNear = scene.createObject("ZoneNear");
    engine::Object* zoneFar = scene.createObject("ZoneFar");
    zoneNear->transform().setPosition({0.f, 0.f, kFrontGap - 1.f});
    zoneFar->transform().setPosition({0.f, 0.f, kFrontGap + depth + 1.f});
    auto* zone = scene.createObject("Zone")->addComponent<EnemyZone>();
    SetField<engine::Handle<engine::Object>>(*zone, "_l0", zoneNear);
    SetField<engine::Handle<engine::Object>>(*zone, "_l1", zoneFar);

    std::vector<UnitController*> players;
    for (int i = 0; i < perSide; ++i) {
        engine::Object* body = engine.instantiate(playerFigure->root());
        Arm(*body, TeamIndex::Player, configOf(i));
        body->transform().setPosition(BlockPosition(i, 0.f, -1.f));
        players.push_back(body->getComponent<UnitController>());
    }
    engine.module<engine::Navigation>()->buildNavMesh();
    return players;
}

double Mean(const std::vector<double>& values) {
    double total = 0;
    for (double value : values) total += value;
    return total / static_cast<double>(values.size());
}

// The smallest value at least `percent` % of the values do not exceed.
double Percentile(std::vector<double> values, std::size_t percent) {
    const std::size_t rank = (values.size() * percent + 99) / 100 - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank), values.end());
    return values[rank];
}

// FNV-1a over the bits of the positions, in list and scene order.
class BattleHash {
public:
    std::uint64_t value() const { return _value; }
    void Frame(engine::Engine& engine, const BattleControllerSystem& battle, int frame) {
        for (const TargettableList* side : {&battle.PlayerUnits(), &battle.EnemyUnits()})
            for (const auto& unit : *side)
                if (ITargettable* target = unit.get()) Mix(target->GetTransform().position());
        constexpr int kBodyPeriod = 30;
        if (frame % kBodyPeriod == 0)
            for (engine::RigidBody* body : engine.scenes().findObjectsOfType<engine::RigidBody>())
                Mix(body->transform().position());
    }

private:
    void Mix(glm::vec3 position) {
        std::array<std::uint32_t, 3> bits;
        std::memcpy(bits.data(), &position, sizeof bits);
        for (std::uint32_t b : bits) _value = (_value ^ b) * 1099511628211ull;
    }
    std::uint64_t _value = 1469598103934665603ull;
};

// Steps the battle frame by frame until it is decided or `frameLimit`
// frames have passed, timing every frame.
void TimeBattle(engine::Engine& engine, const BattleControllerSystem& battle, FrameSplit& split, int frameLimit,
                bool hash, Figures& figures) {
    BattleHash played;
    const engine::PhysicsWorld& physics = *engine.module<engine::PhysicsWorld>();
    std::vector<double> frameMs, physicsMs;
    frameMs.reserve(static_cast<std::size_t>(frameLimit));
    physicsMs.reserve(static_cast<std::size_t>(frameLimit));
    std::uint64_t allocations = 0;
    while (static_cast<int>(frameMs.size()) < frameLimit &&
           battle.CurrentBattleState() == BattleControllerSystem::BattleState::Battling) {
        const auto begin = std::chrono::steady_clock::now();
        split.Start();
        // Under callgrind (instruction_counts.sh) only the battle's frames
        // are counted; elsewhere this does nothing.
        CALLGRIND_TOGGLE_COLLECT;
        const std::uint64_t allocationsBefore = g_allocations;
        engine.runFrame(kFrameTime);
        const std::uint64_t allocated = g_allocations - allocationsBefore;
        CALLGRIND_TOGGLE_COLLECT;
        split.Stamp(kEndOfFrame);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        if (hash) played.Frame(engine, battle, static_cast<int>(frameMs.size()));
        allocations += allocated;
        if (allocated > 0) ++figures.framesAllocating;
        figures.mostBodies = std::max(figures.mostBodies, physics.bodyCount());
        physicsMs.push_back(split.ms[kPhysics]);
        if (physicsMs.back() >= figures.physicsWorstMs) {
            figures.physicsWorstMs = physicsMs.back();
            figures.bodiesAtPhysicsWorst = physics.bodyCount();
        }
        for (int share = 0; share < kShareCount; ++share) figures.meanShareMs[share] += split.ms[share];
        if (frameMs.back() >= frameMs[static_cast<std::size_t>(figures.worstFrame)]) {
            figures.worstFrame = static_cast<int>(frameMs.size()) - 1;
            figures.worstFrameShareMs = split.ms;
        }
    }
    figures.frames = static_cast<int>(frameMs.size());
    figures.finished = battle.CurrentBattleState() == BattleControllerSystem::BattleState::Finished;
    figures.playersLeft = static_cast<int>(battle.PlayerUnits().size());
    figures.enemiesLeft = static_cast<int>(battle.EnemyUnits().size());
    figures.hash = played.value();
    if (frameMs.empty()) return;
    for (double& ms : figures.meanShareMs) ms /= static_cast<double>(frameMs.size());
    figures.meanMs = Mean(frameMs);
    figures.p95Ms = Percentile(frameMs, 95);
    figures.physicsP99Ms = Percentile(physicsMs, 99);
    figures.allocationsPerFrame = static_cast<double>(allocations) / static_cast<double>(frameMs.size());
    figures.worstMs = *std::max_element(frameMs.begin(), frameMs.end());
}

// One battle as the game's flow sets it up: projectiles and target finder,
// the battle controller's Init with the level's enemies, the squads' bodies,
// the board's frames, then the battle.
Figures RunBattle(const std::filesystem::path& contentDir, int perSide, int frameLimit, bool hash) {
    Figures figures{.perSide = perSide};
    ScratchPrefs prefs;
    engine::Engine engine;
    engine.random().seed(kSeed);
    FrameSplit split;
    AddModules(engine, split, perSide);
    engine::installContent(engine, contentDir);
    auto projectiles = engine::content().loadRecord<ProjectilesContainer>(kProjectiles);
    const std::vector<UnitController*> players = BuildField(engine, perSide);
    if (!projectiles || players.empty()) return {.perSide = perSide, .failed = true};
    projectiles->Init();

    auto* runner = engine.scenes().activeScene().createObject("Runner")->addComponent<RoutineRunner>();
    LevelsLoadingSystem levels(*runner);
    TargetFinder finder;
    ProjectilesFactory factory;
    factory.Init(projectiles, &finder, nullptr);
    BattleControllerSystem battle;
    battle.Init(nullptr, &finder, nullptr, runner, &factory, nullptr, nullptr, nullptr, {[] {}, [] {}}, &levels);
    for (UnitController* body : players)
        body->Init(&finder, runner, &factory, &battle, nullptr, nullptr, false, UnitType::Soldier, 0, nullptr, 1);
    runner->object().addComponent<BattleTicker>()->battle = &battle;
    // Every component has started and the physics world has stepped with
    // every body in it before the battle button is pressed.
    for (int frame = 0; frame < kBoardFrames; ++frame) engine.runFrame(kFrameTime);

    battle.StartBattle(players);
    TimeBattle(engine, battle, split, frameLimit, hash, figures);
    figures.peakMb = PeakResidentMb();
    return figures;
}

// The case in a child process; its figures come back through a pipe.
Figures RunInChild(const std::filesystem::path& contentDir, int perSide, int frameLimit, bool hash) {
    int channel[2];
    if (::pipe(channel) != 0) return {.perSide = perSide, .failed = true};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const Figures figures = RunBattle(contentDir, perSide, frameLimit, hash);
        const bool written = ::write(channel[1], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    Figures figures{.perSide = perSide, .failed = true};
    if (child > 0 && ::read(channel[0], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures))
        figures = {.perSide = perSide, .failed = true};
    ::close(channel[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return figures;
}

}  // namespace
}  // namespace game

int main(int argc, char** argv) {
    // As the game does; the children inherit the heap.
    const engine::HugePageHeap heap = engine::reserveHugePageHeap(engine::kBattleHeapReserve);
    int frameLimit = 60 * 60;  // 60 s of battle
    std::filesystem::path contentDir = CONTENT_DIR;
    std::vector<int> sizes;
    int runs = 1;
    bool hash = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hash") == 0) {
            hash = true;
            continue;
        }
        if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
            contentDir = argv[++i];
            continue;
        }
        const bool frames = std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc;
        const bool repeats = std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc;
        const int number = bench::PositiveNumber(frames || repeats ? argv[++i] : argv[i], 1'000'000);
        if (number == 0) {
            std::fprintf(stderr,
                         "bench_battle: \"%s\" is not a whole number from 1 to 1000000\n"
                         "usage: %s [--frames F] [--runs R] [--content DIR] [--hash] [units a side ...]\n",
                         argv[i], argv[0]);
            return 2;
        }
        if (frames) frameLimit = number;
        else if (repeats) runs = number;
        else sizes.push_back(number);
    }
    if (sizes.empty()) sizes = {100, 1000, 2000};
    bench::PinToOneCore();
    if (heap.reservedBytes > 0) std::printf("heap: %zu MB on huge pages\n", heap.reservedBytes >> 20);
    else std::printf("heap on small pages: %s\n", heap.skipped.c_str());
    std::printf("%9s %7s %9s %9s %9s %9s %8s %s\n", "per side", "frames", "mean ms", "p95 ms", "worst ms", "peak MB",
                "game s", "left (player/enemy)");
    std::vector<game::Figures> all;
    // Repeated runs take turns, so that a change in the machine's load falls
    // on every size alike.
    std::vector<int> order;
    for (int run = 0; run < runs; ++run) order.insert(order.end(), sizes.begin(), sizes.end());
    for (int n : order) {
        const game::Figures f = game::RunInChild(contentDir, n, frameLimit, hash);
        all.push_back(f);
        if (f.failed) {
            std::printf("%9d failed: the soldier figures or the projectile catalogue could not be loaded from %s\n", n,
                        contentDir.c_str());
            continue;
        }
        std::printf("%9d %7d %9.2f %9.2f %9.2f %9.1f %8.1f %d/%d%s\n", n, f.frames, f.meanMs, f.p95Ms, f.worstMs,
                    f.peakMb, f.frames * game::kFrameTime, f.playersLeft, f.enemiesLeft, f.finished ? " decided" : "");
        std::printf("%9s mean:", "");
        for (int share = 0; share < game::kShareCount; ++share)
            std::printf(" %s %.2f", game::kShareNames[share], f.meanShareMs[share]);
        std::printf("\n%9s worst (frame %d):", "", f.worstFrame);
        for (int share = 0; share < game::kShareCount; ++share)
            std::printf(" %s %.2f", game::kShareNames[share], f.worstFrameShareMs[share]);
        std::printf(
            "\n%9s physics p99 %.2f worst %.2f (%zu bodies; most %zu); allocations a frame %.1f, in %d "
            "frames\n",
            "", f.physicsP99Ms, f.physicsWorstMs, f.bodiesAtPhysicsWorst, f.mostBodies, f.allocationsPerFrame,
            f.framesAllocating);
        if (hash) std::printf("%9s hash %016llx\n", "", static_cast<unsigned long long>(f.hash));
        std::fflush(stdout);
    }
    // The median of a size's runs.
    auto p95Of = [&](int n) {
        std::vector<double> p95s;
        for (const auto& f : all)
            if (f.perSide == n && !f.failed) p95s.push_back(f.p95Ms);
        return p95s.empty() ? 0.0 : game::Percentile(p95s, 50);
    };
    if (p95Of(1000) > 0 && p95Of(2000) > 0)
        std::printf("p95 ratio of 2000 to 1000 a side%s: %.2f\n", runs > 1 ? " (medians of the runs)" : "",
                    p95Of(2000) / p95Of(1000));
    return 0;
}
