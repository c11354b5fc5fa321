// The registry of game-wide systems.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/systems_container.h"

namespace game {
namespace {

struct CounterSystem : ISystem {
    int value = 0;
};
// The registry is shared by the whole process, so each check has a system type of its own and what
// one test registers cannot change the outcome of another.
struct NeverRegisteredSystem : ISystem {};
struct RegisteredTwiceSystem : ISystem {};

TEST(SystemsContainerTest, InstanceAndSystemsAreTheSameObjectsEveryTime) {
    SystemsContainer& registry = SystemsContainer::Instance();
    EXPECT_EQ(&registry, &SystemsContainer::Instance());
    // Set takes ownership and returns the stored object, so the reference stays usable after the
    // unique_ptr is gone.
    CounterSystem& stored = registry.Set(std::make_unique<CounterSystem>());
    stored.value = 5;
    EXPECT_EQ(&registry.Get<CounterSystem>(), &stored);
    EXPECT_EQ(SystemsContainer::Instance().Get<CounterSystem>().value, 5);
}

TEST(SystemsContainerDeathTest, MissingAndDuplicateRegistrationsNameTheSystem) {
    EXPECT_DEATH(SystemsContainer::Instance().Get<NeverRegisteredSystem>(),
                 "Get<game::.*NeverRegisteredSystem> before it was registered");
    // The block runs in a child process. The first Set succeeds there, the second ends it, and the
    // parent's registry never receives the system.
    EXPECT_DEATH(
        {
            SystemsContainer::Instance().Set(std::make_unique<RegisteredTwiceSystem>());
            SystemsContainer::Instance().Set(std::make_unique<RegisteredTwiceSystem>());
        },
        "Set<game::.*RegisteredTwiceSystem> called twice");
}

}  // namespace
}  // namespace game
