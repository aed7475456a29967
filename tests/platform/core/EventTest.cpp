/*
 * Checks who is called when an Event is raised while subscriptions come and go. Each Subscription
 * keeps its handler registered for as long as it lives, and handlers may change the list or even
 * destroy the event during a raise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Event.h"

using namespace qx::platform;

TEST(Events, SubscribersAreCalledInOrderAndLeaveWhenTheirSubscriptionGoes) {
    Event<int> changed;
    std::vector<int> calls;
    Subscription a = changed.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    {
        Subscription b = changed.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
        changed.Raise(1);
    }
    changed.Raise(2);
    // Each call is recorded as value times ten plus the subscriber's number, so 21 alone for the
    // second raise shows that b has left.
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 21}));
    EXPECT_EQ(changed.subscriberCount(), 1u);
}

TEST(Events, UnsubscribingAndSubscribingDuringARaiseIsSafe) {
    Event<> fired;
    std::vector<int> calls;
    Subscription second, late;
    Subscription first = fired.Subscribe([&] {
        calls.push_back(1);
        second.Unsubscribe();  // a later subscriber leaves before its turn
        late = fired.Subscribe([&] { calls.push_back(3); });
    });
    second = fired.Subscribe([&] { calls.push_back(2); });
    Subscription self;
    self = fired.Subscribe([&] {
        calls.push_back(4);
        self.Unsubscribe();  // leaves while being called
    });
    fired.Raise();
    // The 2 is missing because its subscriber left before its turn, and the 3 because one added
    // during a raise is not called in that raise.
    EXPECT_EQ(calls, (std::vector<int>{1, 4}));
    calls.clear();
    late.Unsubscribe();
    first.Unsubscribe();
    fired.Raise();
    EXPECT_TRUE(calls.empty());
}

TEST(Events, EventMayDieBeforeItsSubscriptionsAndDuringItsOwnRaise) {
    auto event = std::make_unique<Event<>>();
    Subscription s = event->Subscribe([&] { event.reset(); });
    event->Raise();
    EXPECT_EQ(event, nullptr);
    s.Unsubscribe();  // the event is gone: nothing to do, nothing to crash
    EXPECT_FALSE(s.active());
}
