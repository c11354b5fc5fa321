#pragma once
// Bullet's hashed pair cache, with each collision object's pairs counted.
//
// Bullet finds the pairs of a collision object leaving the world by walking
// every pair in it, twice (once to free their contact algorithms, once to
// drop them): among a battle's fallen that is thousands of pairs for each of
// the dozens of bodies a dying soldier's ragdoll adds and removes. With the
// count at hand the walks are skipped for an object without pairs and end
// once its last pair is handled. The pairs are visited, freed and dropped in
// the order of Bullet's own walks, so the pair array, and with it the
// simulation, is the same.
//
// The count lives in the collision object's third user index, which nothing
// else may use; startCounting() must be called before the object joins the
// world.
#include <memory>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

class btCollisionObject;

namespace engine::physics_detail {

class CountingPairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    static void startCounting(btCollisionObject& object);
    // The pairs of the object owning `proxy`.
    static int pairsOf(const btBroadphaseProxy& proxy);
};

// Allocated as a broadphase allocates its own default cache.
struct CountingPairCacheDeleter {
    void operator()(CountingPairCache* cache) const;
};
using CountingPairCachePtr = std::unique_ptr<CountingPairCache, CountingPairCacheDeleter>;
CountingPairCachePtr makeCountingPairCache();

}  // namespace engine::physics_detail
