/*
 * Tracks how many overlapping pairs each collision object is in, to cut short the walks over the
 * pair array. Adding or removing a pair changes the counts of both owners, and the two walks for a
 * single proxy read its count to know when to stop.
 */
#include "engine/physics/counting_pair_cache.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine::physics_detail {

namespace {

btCollisionObject& ownerOf(const btBroadphaseProxy& proxy) {
    return *static_cast<btCollisionObject*>(proxy.m_clientObject);
}

void adjust(const btBroadphaseProxy& proxy, int by) {
    btCollisionObject& object = ownerOf(proxy);
    object.setUserIndex3(object.getUserIndex3() + by);
}

bool contains(const btBroadphasePair& pair, const btBroadphaseProxy* proxy) {
    return pair.m_pProxy0 == proxy || pair.m_pProxy1 == proxy;
}

}  // namespace

btBroadphasePair* CountingPairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    // Adding a pair already there returns it unchanged.
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    // A pair rejected by the overlap filter also leaves the size alone, so it isn't counted.
    if (getNumOverlappingPairs() != before) {
        adjust(*a, 1);
        adjust(*b, 1);
    }
    return pair;
}

void* CountingPairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    if (getNumOverlappingPairs() != before) {
        adjust(*a, -1);
        adjust(*b, -1);
    }
    return info;
}

void CountingPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    // Cleaning a pair leaves it in the array and its owner's count unchanged, so a local copy
    // counts down instead.
    for (int i = 0, left = pairsOf(*proxy); left > 0 && i < pairs.size(); ++i) {
        if (!contains(pairs[i], proxy)) continue;
        cleanOverlappingPair(pairs[i], dispatcher);
        --left;
    }
}

void CountingPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // A dropped pair's place takes the last pair, which is looked at next.
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    // The count is read afresh each round because removeOverlappingPair() lowers it.
    for (int i = 0; pairsOf(*proxy) > 0 && i < pairs.size();) {
        if (contains(pairs[i], proxy)) removeOverlappingPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1, dispatcher);
        else ++i;
    }
}

// Bullet starts this index at -1; left so, an object with one pair would read 0 and both walks
// would skip it.
void CountingPairCache::startCounting(btCollisionObject& object) { object.setUserIndex3(0); }

int CountingPairCache::pairsOf(const btBroadphaseProxy& proxy) { return ownerOf(proxy).getUserIndex3(); }

void CountingPairCacheDeleter::operator()(CountingPairCache* cache) const {
    // Placement new in memory from btAlignedAlloc needs the destructor run by hand, then
    // btAlignedFree rather than delete.
    cache->~CountingPairCache();
    btAlignedFree(cache);
}

CountingPairCachePtr makeCountingPairCache() {
    return CountingPairCachePtr(new (btAlignedAlloc(sizeof(CountingPairCache), 16)) CountingPairCache());
}

}  // namespace engine::physics_detail
