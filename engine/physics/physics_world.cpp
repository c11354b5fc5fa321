#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/counting_pair_cache.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::toBt;
using physics_detail::toGlm;

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    physics_detail::CountingPairCachePtr pairCache = physics_detail::makeCountingPairCache();
    btDbvtBroadphase broadphase{pairCache.get()};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

namespace {

// A collider's broadphase group carries its layer above Bullet's own group
// bits, so the pair test reads only the two proxies the broadphase hands it:
// following each proxy to its component and object cost a cache miss or
// three per candidate pair, thousands a step among a battle's fallen.
constexpr int kLayerShift = 24;
constexpr int kBulletGroupBits = (1 << kLayerShift) - 1;

int groupOnLayer(int bulletGroup, int layer) { return bulletGroup | (layer << kLayerShift); }
int layerOf(const btBroadphaseProxy& proxy) { return (proxy.m_collisionFilterGroup >> kLayerShift) & 31; }

}  // namespace

// Pairs pass Bullet's own group test and the layer collision matrix.
class PhysicsWorld::LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const std::array<LayerMask, 32>& collides) : collides_(collides) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & kBulletGroupBits & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & kBulletGroupBits & a->m_collisionFilterMask))
            return false;
        return (collides_[layerOf(*a)] & layerBit(layerOf(*b))) != 0;
    }

private:
    const std::array<LayerMask, 32>& collides_;
};

namespace {

// The closest hit on a layer in the mask; remembers which child of a
// compound (which collider of a body) was hit.
struct MaskedRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    MaskedRayCallback(const btVector3& from, const btVector3& to, LayerMask mask,
                      Component* (*owner)(const btCollisionObject&))
        : ClosestRayResultCallback(from, to), mask(mask), owner(owner) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const Component* c = owner(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return c && (mask & layerBit(c->object().layer())) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    LayerMask mask;
    Component* (*owner)(const btCollisionObject&);
    int childIndex = -1;
};

// Distance along a ray (unit direction) at which it leaves a box, or a
// negative value when it misses the box.
float exitDistance(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& lo, const glm::vec3& hi) {
    float enter = 0.f, exit = PhysicsWorld::kUnlimited;
    for (int axis = 0; axis < 3; ++axis) {
        if (dir[axis] == 0.f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return -1.f;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / dir[axis];
        float t1 = (hi[axis] - origin[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    return exit >= enter ? exit : -1.f;
}

// Bullet's ray test against a shape with a collision margin may report a hit
// up to about that margin (0.04 by default) outside the shape's bounds.
constexpr btScalar kHitSlack = 0.1f;

// Gathers the collision objects whose bounds, grown by kHitSlack, a segment
// passes through, with the fraction of the segment at which it enters each.
// Every hit lies inside those grown bounds, so testing shapes nearest-first
// can stop at the first bound that starts beyond the closest hit found.
class BoundsOnSegment final : public btBroadphaseRayCallback {
public:
    using Entries = std::vector<std::pair<float, btCollisionObject*>>;
    BoundsOnSegment(const btVector3& from, const btVector3& to, Entries& entries) : from_(from), entries_(entries) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.f;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const btVector3 slack(kHitSlack, kHitSlack, kHitSlack);
        const btVector3 bounds[2] = {proxy->m_aabbMin - slack, proxy->m_aabbMax + slack};
        btScalar enter = 0.f;
        if (btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, enter, 0.f, m_lambda_max))
            entries_.emplace_back(enter / m_lambda_max, static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    btVector3 from_;
    Entries& entries_;
};

}  // namespace

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def) : bullet_(std::make_unique<Bullet>()) {
    collides_.fill(kAllLayers);
    filter_ = std::make_unique<LayerFilter>(collides_);
    bullet_->world.getPairCache()->setOverlapFilterCallback(filter_.get());
    setGravity(def.gravity);
    bullet_->world.getSolverInfo().m_numIterations = std::max(def.solverIterations, 1);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally the scenes are gone first; anything still here lets go of
    // Bullet now and forgets this world.
    for (closeBodyHoles(); !bodies_.empty(); closeBodyHoles()) {
        RigidBody* body = bodies_.back();
        const std::vector<Collider*> parts = body->parts_;
        body->destroyBody();
        for (Collider* c : parts) c->world_ = nullptr;
    }
    while (!statics_.empty()) {
        Collider* c = statics_.back();
        c->dropStatic();
        c->world_ = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::current() { return Engine::exists() ? Engine::current().module<PhysicsWorld>() : nullptr; }

btDiscreteDynamicsWorld& PhysicsWorld::dynamics() { return bullet_->world; }

Component* PhysicsWorld::ownerOf(const btCollisionObject& object) {
    return static_cast<Component*>(object.getUserPointer());
}

void PhysicsWorld::addStatic(Collider& collider) {
    collider.staticIndex_ = statics_.size();
    statics_.push_back(&collider);
    physics_detail::CountingPairCache::startCounting(*collider.static_);
    bullet_->world.addCollisionObject(collider.static_.get(),
                                      groupOnLayer(btBroadphaseProxy::StaticFilter, collider.object().layer()),
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::removeStatic(Collider& collider) {
    bullet_->world.removeCollisionObject(collider.static_.get());
    Collider* last = statics_.back();
    statics_[collider.staticIndex_] = last;
    last->staticIndex_ = collider.staticIndex_;
    statics_.pop_back();
}

void PhysicsWorld::addBody(RigidBody& body) {
    // Bullet's own groups for a body: a moving one meets everything, a
    // kinematic one everything but statics.
    btRigidBody& bt = *body.body_;
    const bool moving = !bt.isStaticOrKinematicObject();
    const int group = moving ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
    const int mask =
        moving ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    physics_detail::CountingPairCache::startCounting(bt);
    bullet_->world.addRigidBody(&bt, groupOnLayer(group, body.object().layer()), mask);
    if (!body.useGravity_) body.body_->setGravity(btVector3(0, 0, 0));
    int depth = 0;
    for (const Object* o = body.object().parent(); o; o = o->parent()) ++depth;
    body.depth_ = depth;
    body.bodyIndex_ = bodies_.size();
    // Against the deepest body added since the last sort, whether it is
    // still here or not: the list stays in order while nothing shallower
    // follows it.
    if (depth < deepestAdded_) bodiesOrdered_ = false;
    deepestAdded_ = std::max(deepestAdded_, depth);
    bodies_.push_back(&body);
}

void PhysicsWorld::removeBody(RigidBody& body) {
    bullet_->world.removeRigidBody(body.body_.get());
    // The slot is emptied now and the list closed up before its next use,
    // in one pass however many bodies went: the order (parents before
    // children) for the pose write-back stays.
    bodies_[body.bodyIndex_] = nullptr;
    ++bodyHoles_;
}

void PhysicsWorld::closeBodyHoles() {
    if (bodyHoles_ == 0) return;
    std::erase(bodies_, nullptr);
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->bodyIndex_ = i;
    bodyHoles_ = 0;
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) { bullet_->world.setGravity(toBt(gravity)); }

glm::vec3 PhysicsWorld::gravity() const { return toGlm(bullet_->world.getGravity()); }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32 && "setLayersCollide: layers are numbered 0..31");
    if (collide) {
        collides_[a] |= layerBit(b);
        collides_[b] |= layerBit(a);
    } else {
        collides_[a] &= ~layerBit(b);
        collides_[b] &= ~layerBit(a);
    }
    // Pairs found under the old matrix are dropped; the broadphase finds the
    // allowed ones again on the next step.
    closeBodyHoles();
    for (RigidBody* body : bodies_)
        bullet_->world.getPairCache()->cleanProxyFromPairs(body->body_->getBroadphaseHandle(), &bullet_->dispatcher);
}

bool PhysicsWorld::layersCollide(int a, int b) const { return (collides_[a] & layerBit(b)) != 0; }

void PhysicsWorld::syncTransforms() {
    closeBodyHoles();
    if (syncedEpoch_ == Transform::poseEpoch()) return;
    for (Collider* c : statics_) {
        if (c->transform().poseVersion() == c->seenVersion_) continue;
        c->syncStatic();
        bullet_->world.updateSingleAabb(c->static_.get());
    }
    for (RigidBody* b : bodies_) {
        if (b->transform().poseVersion() == b->seenVersion_) continue;
        b->syncFromObject();
        bullet_->world.updateSingleAabb(b->body_.get());
    }
    syncedEpoch_ = Transform::poseEpoch();
}

void PhysicsWorld::physicsStep(float step) {
    syncTransforms();
    for (RigidBody* b : bodies_) b->savePreviousPose();
    // One fixed step per call: the engine's accumulator already decided how many.
    bullet_->world.stepSimulation(step, 0, step);

    if (!bodiesOrdered_) {
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](const RigidBody* x, const RigidBody* y) { return x->depth_ < y->depth_; });
        for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->bodyIndex_ = i;
        bodiesOrdered_ = true;
        deepestAdded_ = bodies_.empty() ? 0 : bodies_.back()->depth_;
    }
    RigidBody::ParentFrame parentFrame;
    for (RigidBody* b : bodies_) {
        if (b->isKinematic_ || !b->body_->isActive()) continue;
        const btTransform& pose = b->body_->getWorldTransform();
        b->currentPosition_ = toGlm(pose.getOrigin());
        b->currentRotation_ = toGlm(pose.getRotation());
        if (b->interpolation_ == Interpolation::None) b->writePose(1.f, parentFrame);
    }
    // Everything moved since the sync was written by this loop and recorded.
    syncedEpoch_ = Transform::poseEpoch();
}

void PhysicsWorld::frameUpdate() {
    closeBodyHoles();
    const Time& time = Engine::current().time();
    const float alpha = std::clamp(
        static_cast<float>((time.time() - static_cast<double>(time.fixedTime())) / time.fixedDeltaTime()), 0.f, 1.f);
    RigidBody::ParentFrame parentFrame;
    for (RigidBody* b : bodies_) {
        if (b->isKinematic_ || b->interpolation_ == Interpolation::None || !b->body_->isActive()) continue;
        b->writePose(alpha, parentFrame);
    }
}

Ray PhysicsWorld::screenPointToRay(const glm::mat4& viewProjection, const glm::vec4& viewport,
                                   const glm::vec2& screenPoint) {
    assert(viewport.z > 0.f && viewport.w > 0.f && "screenPointToRay: empty viewport");
    const glm::vec2 ndc{2.f * (screenPoint.x - viewport.x) / viewport.z - 1.f,
                        2.f * (screenPoint.y - viewport.y) / viewport.w - 1.f};
    const glm::mat4 inverse = glm::inverse(viewProjection);
    // Clip-space depth runs -1 (near plane) to 1 (far plane).
    const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.f, 1.f);
    const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.f, 1.f);
    const glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 end = glm::vec3(farPoint) / farPoint.w;
    return {origin, glm::normalize(end - origin)};
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, LayerMask mask) {
    const float length = glm::length(ray.direction);
    assert(length > 0.f && "raycast: the ray has no direction");
    if (mask == 0 || !(maxDistance > 0.f) || (statics_.empty() && bodyCount() == 0)) return std::nullopt;
    syncTransforms();
    const glm::vec3 dir = ray.direction / length;

    float reach = maxDistance;
    if (!std::isfinite(reach)) {
        // An unlimited ray ends where it leaves every collider's bounds, so
        // Bullet gets a finite segment without losing precision.
        btVector3 lo, hi;
        bullet_->broadphase.getBroadphaseAabb(lo, hi);
        reach = exitDistance(ray.origin, dir, toGlm(lo) - glm::vec3(1.f), toGlm(hi) + glm::vec3(1.f));
        if (reach < 0.f) return std::nullopt;
    }
    const btVector3 from = toBt(ray.origin), to = toBt(ray.origin + dir * reach);
    MaskedRayCallback callback(from, to, mask, &PhysicsWorld::ownerOf);
    rayEntries_.clear();
    BoundsOnSegment gather(from, to, rayEntries_);
    bullet_->broadphase.rayTest(from, to, gather);
    std::stable_sort(rayEntries_.begin(), rayEntries_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    for (const auto& [enter, object] : rayEntries_) {
        if (enter > callback.m_closestHitFraction) break;
        if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback);
    }
    if (!callback.hasHit()) return std::nullopt;

    RaycastHit hit;
    Component* owner = ownerOf(*callback.m_collisionObject);
    if (auto* body = dynamic_cast<RigidBody*>(owner)) {
        hit.rigidBody = body;
        hit.collider = body->colliderAt(callback.childIndex);
    } else {
        hit.collider = static_cast<Collider*>(owner);
    }
    hit.object = &owner->object();
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * reach;
    return hit;
}

}  // namespace engine
