/*
 * Animates transforms and plain float values over time. Creating a tween takes a slot in the
 * current engine's pool and returns a handle made of the slot's index and a unique id; options may
 * be set through the handle until the first tick. Each tick() counts down delays, reads start
 * values when a tween really begins, and writes the eased value through the Transform setters or
 * the caller's setter. Finishing and killing both go through TweenFactory::end(), which only
 * clears the id. The slot itself is recycled at the end of a tick, when no callback is running.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <deque>
#include <vector>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"

namespace engine {

namespace {

// The kind decides which pose value currentValue() reads and setValue() writes, and whether start
// and end hold a vector, a float or a quaternion.
enum class Kind : std::uint8_t { Move, LocalMove, Scale, Rotate, LocalRotate, Value, ShakePosition, ShakeRotation };

bool isRotation(Kind k) { return k == Kind::Rotate || k == Kind::LocalRotate; }
bool isShake(Kind k) { return k == Kind::ShakePosition || k == Kind::ShakeRotation; }

glm::vec4 packQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// The quaternion constructor is given w first, while the packed vector keeps w last, so the order
// changes here.
glm::quat unpackQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Ids are unique across managers, so a handle from an earlier Engine never
// names a tween of a later one.
std::uint64_t g_lastId = 0;

// splitmix64: a tiny private stream, so shakes never draw from the game's
// seeded generator and change its sequence.
std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
// Keeps the top 24 bits and divides by 2 to the 24th, which a float holds exactly, so the result
// is at least 0 and always below 1.
float random01(std::uint64_t& state) { return static_cast<float>(nextRandom(state) >> 40) / 16777216.f; }
glm::vec3 randomUnitVector(std::uint64_t& state) {
    // Draws points in a cube and keeps those inside the unit ball, so directions do not crowd
    // towards the cube's corners. Points very near the centre are drawn again because dividing by
    // their tiny length would be inaccurate.
    for (;;) {
        const glm::vec3 p(random01(state) * 2.f - 1.f, random01(state) * 2.f - 1.f, random01(state) * 2.f - 1.f);
        const float len2 = glm::dot(p, p);
        if (len2 > 1e-4f && len2 <= 1.f) return p / std::sqrt(len2);
    }
}

}  // namespace

namespace detail {

// The whole state of one tween. A reused slot is reset to these defaults before it is filled, so a
// new field needs a default that suits a fresh tween.
struct TweenData {
    std::uint64_t id = 0;  // 0 once ended; the slot is reused after the next tick
    Kind kind = Kind::Value;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool realTime = false;
    bool paused = false;
    // Tells a value tween without an owner from one whose owner was destroyed, since both have no
    // target object to return.
    bool hasOwner = false;
    // The start value was given and must not be read from the transform.
    bool hasFrom = false;
    bool started = false;  // start values read
    bool ticked = false;   // options are fixed from the first tick on
    Handle<Object> target;
    float duration = 0;
    // Seconds still to wait; tick() counts it down to 0 before the tween begins.
    float delay = 0;
    // Seconds played since the delay ran out, counted across loops rather than per loop; endless
    // tweens wrap it.
    float elapsed = 0;
    // Number of plays, or -1 for endless.
    int loops = 1;
    glm::vec4 start{0.f}, end{0.f};  // vec3 in xyz, a float in x, a quaternion as xyzw
    std::function<void(float)> setter;
    std::function<void()> onComplete;

    // Shakes: a chain of segments, each from the previous offset to the next.
    glm::vec3 strength{0.f};
    float vibrato = 0;
    float randomness = 0;
    bool fadeOut = false;
    // Index of the segment being played, or -1 before the first one is drawn.
    int segment = -1;
    glm::vec3 segmentFrom{0.f}, segmentTo{0.f}, direction{0.f};
    std::uint64_t rng = 0;
};

}  // namespace detail

using detail::TweenData;

// Storage for the tweens. A slot's index is in either the active or the free list, never both. An
// ended tween keeps its place in the active list until tick() moves it over, so code that walks
// the list must skip entries whose id is 0.
struct TweenManager::Pool {
    std::deque<TweenData> slots;  // a deque keeps references valid while callbacks add tweens
    std::vector<std::uint32_t> active;
    std::vector<std::uint32_t> free;
    std::uint64_t shakeSeed = 0x5eed5eedull;

    TweenData* find(std::uint32_t index, std::uint64_t id) {
        // An ended slot has id 0 too, so without this test a handle with id 0 would match it.
        if (id == 0 || index >= slots.size()) return nullptr;
        TweenData& t = slots[index];
        // A reused slot carries a newer id, so an old handle finds nothing instead of someone
        // else's tween.
        return t.id == id ? &t : nullptr;
    }
};

namespace {

// Null for a value tween without an owner and for a tween whose object is gone.
Transform* transformOf(TweenData& t) {
    Object* o = t.target.get();
    return o ? &o->transform() : nullptr;
}

glm::vec4 currentValue(TweenData& t, Transform& tr) {
    switch (t.kind) {
        case Kind::Move: return glm::vec4(tr.position(), 0.f);
        case Kind::LocalMove:
        case Kind::ShakePosition: return glm::vec4(tr.localPosition(), 0.f);
        case Kind::Scale: return glm::vec4(tr.localScale(), 0.f);
        case Kind::Rotate: return packQuat(tr.rotation());
        case Kind::LocalRotate:
        case Kind::ShakeRotation: return packQuat(tr.localRotation());
        case Kind::Value: break;
    }
    return t.start;
}

// For every kind but Value the transform must not be null. A Value tween uses only x and passes it
// to the setter.
void setValue(TweenData& t, Transform* tr, const glm::vec4& v) {
    switch (t.kind) {
        case Kind::Move: tr->setPosition(glm::vec3(v)); break;
        case Kind::LocalMove:
        case Kind::ShakePosition: tr->setLocalPosition(glm::vec3(v)); break;
        case Kind::Scale: tr->setLocalScale(glm::vec3(v)); break;
        case Kind::Rotate: tr->setRotation(unpackQuat(v)); break;
        case Kind::LocalRotate:
        case Kind::ShakeRotation: tr->setLocalRotation(unpackQuat(v)); break;
        case Kind::Value: t.setter(v.x); break;
    }
}

// Reads the start value (unless from() set it) and resolves a relative end.
void begin(TweenData& t, Transform* tr) {
    t.started = true;
    // The start is read when the tween begins, not when it is created, so moves made during the
    // delay are taken into account.
    if (!t.hasFrom && tr) t.start = currentValue(t, *tr);
    // A relative move by (2, 0, 0) from (1, 0, 0) ends at (3, 0, 0). For rotations the given turn
    // is multiplied on the right, so it is about the start pose's own axes.
    if (t.relative && !isShake(t.kind))
        t.end = isRotation(t.kind) ? packQuat(unpackQuat(t.start) * unpackQuat(t.end)) : t.start + t.end;
}

// Picks the offset at which the current segment ends. It draws from the tween's random stream, so
// it must run once per segment and in order.
glm::vec3 nextShakeTarget(TweenData& t, int segments) {
    const int k = t.segment;
    // The last segment leads back to zero, so the shake closes without a jump.
    if (k >= segments - 1) return glm::vec3(0.f);
    if (k == 0) {
        t.direction = randomUnitVector(t.rng);
    } else {
        // Mostly back the other way, turned by up to `randomness` degrees.
        glm::vec3 axis = glm::cross(t.direction, randomUnitVector(t.rng));
        while (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(t.direction, randomUnitVector(t.rng));
        // The axis is perpendicular to the old direction, so this angle is the full deviation from
        // a straight reversal. A randomness of 0 swings to and fro along one line.
        const float angle = glm::radians((random01(t.rng) * 2.f - 1.f) * t.randomness);
        t.direction = glm::angleAxis(angle, glm::normalize(axis)) * -t.direction;
    }
    // With 5 segments the fade runs 1, 0.75, 0.5, 0.25, and the last target is zero anyway.
    const float fade = t.fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(segments - 1) : 1.f;
    // Strength scales each axis separately, so a zero component keeps that axis still.
    return t.direction * t.strength * fade;
}

// Offset at a time within one play. The duration must be above zero, which holds because tick()
// finishes tweens without a duration before reaching this.
glm::vec3 shakeOffset(TweenData& t, float seconds) {
    // At least two segments are needed, one to swing out and one to return. A vibrato of 10 over
    // 0.5 seconds gives 5 segments of 0.1 seconds; at 0.25 seconds the shake is halfway through
    // segment 2.
    const int segments = std::max(2, static_cast<int>(std::ceil(t.vibrato * t.duration)));
    const float span = t.duration / static_cast<float>(segments);
    // Rounding near the end could give an index one past the last segment, hence the bound.
    const int k = std::min(segments - 1, static_cast<int>(seconds / span));
    if (k < t.segment) {  // a new loop starts the chain again
        t.segment = -1;
        t.segmentTo = glm::vec3(0.f);
    }
    // A long frame may jump over segments. They are still drawn one by one, so each target follows
    // from its predecessor and the chain stays joined.
    while (t.segment < k) {
        ++t.segment;
        t.segmentFrom = t.segmentTo;
        t.segmentTo = nextShakeTarget(t, segments);
    }
    const float f = std::clamp((seconds - static_cast<float>(k) * span) / span, 0.f, 1.f);
    return glm::mix(t.segmentFrom, t.segmentTo, f);
}

// Applies the value at `elapsed`; at or past the end, the final value.
void apply(TweenData& t, Transform* tr, bool atEnd) {
    if (isShake(t.kind)) {
        glm::vec3 offset(0.f);
        // At the end the offset stays zero, which puts the start pose back.
        if (!atEnd) offset = shakeOffset(t, std::fmod(t.elapsed, t.duration));
        // Offsets are applied to the stored start, not to the current pose, so they do not add up
        // from frame to frame.
        if (t.kind == Kind::ShakePosition) setValue(t, tr, t.start + glm::vec4(offset, 0.f));
        else setValue(t, tr, packQuat(unpackQuat(t.start) * glm::quat(glm::radians(offset))));
        return;
    }
    float local = 1.f;
    // The final value depends on the last play's direction: a yoyo of 2 plays ends on cycle 1,
    // which runs backwards, and so finishes at ease input 0, its starting side. Endless tweens
    // completed by hand finish as if on a forward play.
    int cycle = t.loops > 0 ? t.loops - 1 : 0;
    if (!atEnd) {
        // At 1.5 seconds of a 1 second tween this is 1.5: cycle 1, halfway through. A yoyo plays
        // that cycle backwards.
        const float cycles = t.elapsed / t.duration;
        cycle = static_cast<int>(cycles);
        local = cycles - static_cast<float>(cycle);
    }
    const bool backwards = t.loopType == LoopType::Yoyo && cycle % 2 == 1;
    const float e = easeValue(t.ease, backwards ? 1.f - local : local);
    // Easing may overshoot (back curves), so blend without clamping.
    if (isRotation(t.kind)) setValue(t, tr, packQuat(glm::slerp(unpackQuat(t.start), unpackQuat(t.end), e)));
    else setValue(t, tr, t.start + (t.end - t.start) * e);
}

}  // namespace

// ---- Creating tweens ----

struct detail::TweenFactory {
    // Shared by all kinds of tween. It prefers a free slot to growing the pool, and the new tween
    // joins the end of the active list, so one created during a tick waits for the next.
    static TweenHandle create(Kind kind, Object* target, bool hasOwner, float duration) {
        assert(duration >= 0.f && "a tween's duration cannot be negative");
        TweenManager::Pool& pool = *Engine::current().tweens().pool_;
        std::uint32_t index;
        if (!pool.free.empty()) {
            index = pool.free.back();
            pool.free.pop_back();
            pool.slots[index] = TweenData{};
        } else {
            index = static_cast<std::uint32_t>(pool.slots.size());
            pool.slots.emplace_back();
        }
        TweenData& t = pool.slots[index];
        // Incremented before use, so 0 is never handed out and can mean ended.
        t.id = ++g_lastId;
        t.kind = kind;
        t.target = target;
        t.hasOwner = hasOwner;
        t.duration = duration;
        pool.active.push_back(index);
        return TweenHandle(index, t.id);
    }
    static TweenHandle transform(Kind kind, Transform& tr, const glm::vec4& end, float duration) {
        TweenHandle h = create(kind, &tr.object(), true, duration);
        // Only the end is stored here; the start is read when the tween begins or is set by
        // from().
        Engine::current().tweens().pool_->slots[h.index_].end = end;
        return h;
    }
    static TweenHandle shake(Kind kind, Transform& tr, float duration, const glm::vec3& strength, float vibrato,
                             float randomness, bool fadeOut) {
        assert(vibrato >= 0.f && "shake vibrato is shakes per second and cannot be negative");
        TweenManager::Pool& pool = *Engine::current().tweens().pool_;
        TweenHandle h = create(kind, &tr.object(), true, duration);
        TweenData& t = pool.slots[h.index_];
        t.ease = Ease::Linear;
        t.strength = strength;
        t.vibrato = vibrato;
        // Half a turn either way already covers every direction, so larger angles would add
        // nothing.
        t.randomness = std::clamp(randomness, 0.f, 180.f);
        t.fadeOut = fadeOut;
        // Each shake gets its own stream from the manager's seed sequence. Shakes differ from one
        // another, yet a new manager that creates them in the same order seeds them the same way.
        t.rng = nextRandom(pool.shakeSeed);
        return h;
    }
    // The owner may be null, in which case no object's destruction ends the tween. The setter is
    // not called at creation.
    static TweenHandle value(Object* owner, float from, float to, float duration, std::function<void(float)> setter) {
        assert(setter && "tween::value needs a setter");
        TweenHandle h = create(Kind::Value, owner, owner != nullptr, duration);
        TweenData& t = Engine::current().tweens().pool_->slots[h.index_];
        t.start.x = from;
        t.end.x = to;
        // There is no pose to read a start from, so the given one counts as set.
        t.hasFrom = true;
        t.setter = std::move(setter);
        return h;
    }
    // Gate for the option setters: it asserts that the tween still exists and has not been ticked,
    // because a change after that could contradict values already in use.
    static TweenData& option(const TweenHandle& h) {
        TweenData* t = Engine::current().tweens().pool_->find(h.index_, h.id_);
        assert(t && "tween option set on a tween that has ended or on an empty handle");
        assert(!t->ticked && "tween options must be set right after creation, before its first tick");
        return *t;
    }
    // Kills (and with `complete` finishes) the tween in `index`; no-op if ended.
    static void end(TweenManager::Pool& pool, std::uint32_t index, bool complete) {
        TweenData& t = pool.slots[index];
        if (t.id == 0) return;
        Transform* tr = transformOf(t);
        // Must be known before completing: a transform tween would otherwise write through a null
        // transform. With the target gone there is neither a final value nor a completion
        // callback.
        const bool targetGone = t.hasOwner && !t.target.alive();
        // Cleared before any caller code runs, so a kill() from the setter or the callback finds
        // nothing and cannot complete the tween twice.
        t.id = 0;
        if (!complete || targetGone) return;
        // A tween completed during its delay has not begun, and its start and relative end are
        // still unresolved.
        if (!t.started) begin(t, tr);
        apply(t, tr, true);
        // Moved out first: the callback may start tweens, reusing nothing of
        // this slot until the next tick, but it may also kill this handle.
        std::function<void()> callback = std::move(t.onComplete);
        // A moved-from function is left in an unspecified state, so it is emptied explicitly.
        t.onComplete = nullptr;
        if (callback) callback();
    }
};

using detail::TweenFactory;

namespace tween {

TweenHandle move(Transform& transform, const glm::vec3& to, float duration) {
    return TweenFactory::transform(Kind::Move, transform, glm::vec4(to, 0.f), duration);
}
TweenHandle localMove(Transform& transform, const glm::vec3& to, float duration) {
    return TweenFactory::transform(Kind::LocalMove, transform, glm::vec4(to, 0.f), duration);
}
TweenHandle scale(Transform& transform, const glm::vec3& to, float duration) {
    return TweenFactory::transform(Kind::Scale, transform, glm::vec4(to, 0.f), duration);
}
TweenHandle scale(Transform& transform, float to, float duration) { return scale(transform, glm::vec3(to), duration); }
TweenHandle rotate(Transform& transform, const glm::quat& to, float duration) {
    return TweenFactory::transform(Kind::Rotate, transform, packQuat(to), duration);
}
// The angles become one orientation, and the blend takes the shorter way round: a turn from 0 to
// 270 degrees about one axis goes 90 degrees backwards, and 360 degrees does not move at all.
TweenHandle rotate(Transform& transform, const glm::vec3& toDegrees, float duration) {
    return rotate(transform, glm::quat(glm::radians(toDegrees)), duration);
}
TweenHandle localRotate(Transform& transform, const glm::quat& to, float duration) {
    return TweenFactory::transform(Kind::LocalRotate, transform, packQuat(to), duration);
}
TweenHandle localRotate(Transform& transform, const glm::vec3& toDegrees, float duration) {
    return localRotate(transform, glm::quat(glm::radians(toDegrees)), duration);
}

TweenHandle value(Object* owner, float from, float to, float duration, std::function<void(float)> setter) {
    return TweenFactory::value(owner, from, to, duration, std::move(setter));
}

// The offsets are added to the local position, so the strength is in the parent's units. For
// shakeRotation they are Euler degrees.
TweenHandle shakePosition(Transform& transform, float duration, const glm::vec3& strength, float vibrato,
                          float randomness, bool fadeOut) {
    return TweenFactory::shake(Kind::ShakePosition, transform, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle shakePosition(Transform& transform, float duration, float strength, float vibrato, float randomness,
                          bool fadeOut) {
    return shakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle shakeRotation(Transform& transform, float duration, const glm::vec3& strength, float vibrato,
                          float randomness, bool fadeOut) {
    return TweenFactory::shake(Kind::ShakeRotation, transform, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle shakeRotation(Transform& transform, float duration, float strength, float vibrato, float randomness,
                          bool fadeOut) {
    return shakeRotation(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

int killAll(const Object& object, bool complete) { return Engine::current().tweens().killAll(object, complete); }

}  // namespace tween

// ---- TweenHandle ----

TweenHandle& TweenHandle::ease(Ease ease) {
    TweenData& t = TweenFactory::option(*this);
    assert(!isShake(t.kind) && "shakes ignore the easing");
    t.ease = ease;
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    // A negative delay counts as none.
    TweenFactory::option(*this).delay = std::max(0.f, seconds);
    return *this;
}

TweenHandle& TweenHandle::loops(int count, LoopType type) {
    assert((count == -1 || count >= 1) && "loops take a play count of 1 or more, or -1 for forever");
    TweenData& t = TweenFactory::option(*this);
    t.loops = count;
    t.loopType = type;
    return *this;
}

TweenHandle& TweenHandle::relative(bool on) {
    TweenFactory::option(*this).relative = on;
    return *this;
}

TweenHandle& TweenHandle::from(const glm::vec3& value) {
    TweenData& t = TweenFactory::option(*this);
    // Euler degrees are turned into a quaternion here, because rotation tweens blend quaternions.
    if (isRotation(t.kind)) return from(glm::quat(glm::radians(value)));
    assert((t.kind == Kind::Move || t.kind == Kind::LocalMove || t.kind == Kind::Scale) &&
           "from(vec3) fits position, scale and rotation (Euler degrees) tweens");
    t.start = glm::vec4(value, 0.f);
    t.hasFrom = true;
    // Written at once, so the object already shows its starting pose on the frame of creation and
    // throughout any delay.
    if (Transform* tr = transformOf(t)) setValue(t, tr, t.start);
    return *this;
}

TweenHandle& TweenHandle::from(const glm::quat& rotation) {
    TweenData& t = TweenFactory::option(*this);
    assert(isRotation(t.kind) && "from(quat) fits rotation tweens only");
    t.start = packQuat(rotation);
    t.hasFrom = true;
    if (Transform* tr = transformOf(t)) setValue(t, tr, t.start);
    return *this;
}

TweenHandle& TweenHandle::from(float value) {
    TweenData& t = TweenFactory::option(*this);
    assert(t.kind == Kind::Value && "from(float) fits value tweens only");
    t.start.x = value;
    // The setter runs at once, for the same reason that from() writes poses immediately.
    t.setter(value);
    return *this;
}

TweenHandle& TweenHandle::realTime(bool on) {
    TweenFactory::option(*this).realTime = on;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    TweenFactory::option(*this).onComplete = std::move(callback);
    return *this;
}

// A paused or delayed tween counts as running. One whose object was destroyed does not, even
// before the next tick notices it.
bool TweenHandle::isRunning() const {
    if (!Engine::exists()) return false;
    const TweenData* t = Engine::current().tweens().pool_->find(index_, id_);
    return t && !(t->hasOwner && !t->target.alive());
}

// Without complete the target stays where the last tick left it and onComplete is not called. With
// it, the final value is written and the callback runs before kill() returns.
void TweenHandle::kill(bool complete) {
    // Handles may outlive the engine, so a late call does nothing.
    if (!Engine::exists()) return;
    TweenManager::Pool& pool = *Engine::current().tweens().pool_;
    if (pool.find(index_, id_)) TweenFactory::end(pool, index_, complete);
}

// Holds both the delay and the playing time where they are; play() resumes from there.
void TweenHandle::pause() {
    if (!Engine::exists()) return;
    if (TweenData* t = Engine::current().tweens().pool_->find(index_, id_)) t->paused = true;
}

void TweenHandle::play() {
    if (!Engine::exists()) return;
    if (TweenData* t = Engine::current().tweens().pool_->find(index_, id_)) t->paused = false;
}

bool TweenHandle::isPaused() const {
    if (!Engine::exists()) return false;
    const TweenData* t = Engine::current().tweens().pool_->find(index_, id_);
    return t && t->paused;
}

// ---- TweenManager ----

TweenManager::TweenManager() : pool_(std::make_unique<Pool>()) {}
// Defined here because destroying the pool needs the complete Pool type, which the header does not
// have.
TweenManager::~TweenManager() = default;

void TweenManager::tick() {
    Pool& pool = *pool_;
    const Time& time = Engine::current().time();
    const float scaled = time.deltaTime();
    const float unscaled = time.unscaledDeltaTime();
    // Tweens started by callbacks during this pass are appended and wait for
    // the next frame.
    const std::size_t count = pool.active.size();
    // Walks by position, not by iterator, since callbacks may append to the list and move its
    // storage.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = pool.active[i];
        TweenData& t = pool.slots[index];
        // Killed earlier, perhaps by another tween's callback in this same pass.
        if (t.id == 0) continue;
        Transform* tr = nullptr;
        if (t.hasOwner) {
            Object* target = t.target.get();
            if (!target) {
                t.id = 0;  // its object is gone: end silently
                continue;
            }
            tr = &target->transform();
        }
        // Set before the pause test, so even a paused tween takes no more options after its first
        // tick.
        t.ticked = true;
        if (t.paused) continue;
        float dt = t.realTime ? unscaled : scaled;
        if (t.delay > 0.f) {
            t.delay -= dt;
            if (t.delay > 0.f) continue;
            // Carries the time beyond the delay into the tween: with 0.1 seconds left and a frame
            // of 0.25, it starts 0.15 seconds in instead of losing them.
            dt = -t.delay;
            t.delay = 0.f;
        }
        if (!t.started) begin(t, tr);
        t.elapsed += dt;
        // Endless tweens wrap their clock (by two plays, keeping the yoyo's
        // direction) so float precision holds over long sessions.
        if (t.loops < 0 && t.duration > 0.f && t.elapsed >= 2.f * t.duration)
            t.elapsed = std::fmod(t.elapsed, 2.f * t.duration);
        // A zero duration finishes on the first tick after the delay, even when set to loop
        // forever, which keeps apply() from dividing by zero.
        const bool done = t.duration <= 0.f || (t.loops > 0 && t.elapsed >= t.duration * static_cast<float>(t.loops));
        // The final value comes from end(), not from the elapsed time, so an overshooting frame
        // still lands on it.
        if (done) TweenFactory::end(pool, index, true);
        else apply(t, tr, false);
    }
    // Ended tweens leave the active list; their slots (and whatever their
    // callbacks captured) are released now that no callback is running.
    std::size_t kept = 0;
    for (std::uint32_t index : pool.active) {
        TweenData& t = pool.slots[index];
        if (t.id != 0) {
            // Compacts in place: kept never passes the reading position, so no unread entry is
            // overwritten, and the order of the tweens is preserved.
            pool.active[kept++] = index;
        } else {
            t.setter = nullptr;
            t.onComplete = nullptr;
            pool.free.push_back(index);
        }
    }
    pool.active.resize(kept);
}

std::size_t TweenManager::runningCount() const {
    std::size_t n = 0;
    for (std::uint32_t index : pool_->active) {
        const TweenData& t = pool_->slots[index];
        // Leaves out tweens that have ended or lost their object but are still listed until the
        // next tick.
        n += t.id != 0 && !(t.hasOwner && !t.target.alive());
    }
    return n;
}

int TweenManager::killAll(const Object& object, bool complete) {
    // The handle only serves for comparison; the object is not changed through it.
    const Handle<Object> target(const_cast<Object*>(&object));
    int killed = 0;
    // Tweens that completion callbacks start meanwhile are not touched.
    const std::size_t count = pool_->active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = pool_->active[i];
        TweenData& t = pool_->slots[index];
        // Value tweens are matched through their owner too; those without one are never killed
        // here.
        if (t.id == 0 || !t.hasOwner || !(t.target == target)) continue;
        // Ending a tween leaves its list entry in place, so the positions in this loop stay valid
        // even when callbacks kill others.
        TweenFactory::end(*pool_, index, complete);
        ++killed;
    }
    return killed;
}

}  // namespace engine
