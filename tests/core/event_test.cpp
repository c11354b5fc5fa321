// Events: handlers added or removed while the event is being raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {
namespace {

// Raises small events whose handlers subscribe, unsubscribe or clear while the raise is still
// walking them, and checks from logs and counters who was called. Each test raises twice, so that
// effects on the running raise can be told from those on the next one.
TEST(EventTest, HandlersAddedDuringARaiseWaitForTheNextRaise) {
    Event<int> event;
    std::vector<int> calls;  // the first handler logs v, the late one 100 + v
    bool added = false;
    event.subscribe([&](int v) {
        calls.push_back(v);
        if (!added) {
            added = true;
            event.subscribe([&](int w) { calls.push_back(100 + w); });
        }
    });
    event.raise(1);
    EXPECT_EQ(calls, std::vector<int>{1});
    event.raise(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 102}));
}

TEST(EventTest, HandlersRemovedDuringARaiseAreNotCalledAgainEvenInThatRaise) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared before the lambda that captures them by reference; both are assigned before the
    // first raise reads them.
    Subscription self, later;
    self = event.subscribe([&] {
        calls.push_back("self");
        event.unsubscribe(self);
        event.unsubscribe(later);
    });
    later = event.subscribe([&] { calls.push_back("later"); });
    event.subscribe([&] { calls.push_back("last"); });
    event.raise();
    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last", "last"}));
    EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(EventTest, ClearDuringARaiseStopsTheRestOfIt) {
    Event<> event;
    int calls = 0;
    event.subscribe([&] {
        ++calls;
        event.clear();
    });
    // The first call clears this handler before its turn, and the second call finds no handlers at
    // all.
    event.subscribe([&] { ++calls; });
    event();
    event();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.subscriberCount(), 0u);
}

}  // namespace
}  // namespace engine
