// The counting pair cache against Bullet's own: the same objects joining and
// leaving two collision worlds, one on each cache, leave the same pairs in the
// same order with the same contact algorithms, and every count equals the
// pairs holding the object.
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include "engine/physics/counting_pair_cache.h"

namespace engine::physics_detail {
namespace {

using PairList = std::vector<std::pair<int, int>>;

// A collision-only world: its broadphase on the given cache (Bullet's own
// when null).
struct PairWorld {
    explicit PairWorld(btOverlappingPairCache* cache) : broadphase(cache) {}
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionObject>> objects;  // index = position in the script

    ~PairWorld() {
        for (auto& o : objects)
            if (o && o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
    }

    void add(int index, const btVector3& at, btCollisionShape& shape) {
        if (objects.size() <= static_cast<std::size_t>(index)) objects.resize(static_cast<std::size_t>(index) + 1);
        auto& object = objects[static_cast<std::size_t>(index)];
        object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object->setUserIndex(index);
        CountingPairCache::startCounting(*object);
        world.addCollisionObject(object.get());
    }
    void remove(int index) {
        auto& object = objects[static_cast<std::size_t>(index)];
        world.removeCollisionObject(object.get());
        object.reset();
    }

    // The pairs by the script's indices from 1, in the cache's order, the
    // first negative where the pair holds no contact algorithm.
    PairList pairs() {
        PairList list;
        btBroadphasePairArray& array = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) {
            auto index = [](btBroadphaseProxy* p) {
                return static_cast<btCollisionObject*>(p->m_clientObject)->getUserIndex();
            };
            list.emplace_back((index(array[i].m_pProxy0) + 1) * (array[i].m_algorithm ? 1 : -1),
                              index(array[i].m_pProxy1) + 1);
        }
        return list;
    }
};

TEST(CountingPairCacheTest, JoinsAndRemovalsLeaveBulletsPairsInBulletsOrder) {
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        PairWorld stock(nullptr);
        CountingPairCachePtr cache = makeCountingPairCache();
        PairWorld counting(cache.get());
        std::mt19937 random(seed);
        // A crowded patch where boxes overlap several others, and room far
        // off where a box has no pairs at all.
        std::uniform_real_distribution<float> near(0.f, 4.f);
        std::vector<int> present;
        int next = 0;
        for (int step = 0; step < 300; ++step) {
            const bool join = present.size() < 8 || random() % 3 != 0;
            if (join) {
                const bool alone = random() % 5 == 0;
                const btVector3 at = alone ? btVector3(100.f + 3.f * static_cast<float>(next), 0.f, 50.f)
                                           : btVector3(near(random), near(random), near(random));
                stock.add(next, at, box);
                counting.add(next, at, box);
                present.push_back(next++);
            } else {
                // The newest, the oldest or any other.
                const std::size_t pick = random() % 3 == 0 ? present.size() - 1 : random() % present.size();
                stock.remove(present[pick]);
                counting.remove(present[pick]);
                present.erase(present.begin() + static_cast<std::ptrdiff_t>(pick));
            }
            // Contact algorithms are made for the pairs found so far.
            if (step % 7 == 0) {
                stock.world.performDiscreteCollisionDetection();
                counting.world.performDiscreteCollisionDetection();
            }
            ASSERT_EQ(stock.pairs(), counting.pairs()) << "after step " << step;
            ASSERT_EQ(stock.dispatcher.getNumManifolds(), counting.dispatcher.getNumManifolds());
        }
        for (int index : present) {
            const btCollisionObject& object = *counting.objects[static_cast<std::size_t>(index)];
            int holding = 0;
            for (const auto& [a, b] : counting.pairs()) holding += (std::abs(a) == index + 1) + (b == index + 1);
            EXPECT_EQ(CountingPairCache::pairsOf(*object.getBroadphaseHandle()), holding) << "object " << index;
        }
    }
}

}  // namespace
}  // namespace engine::physics_detail
