/*
 * Checks what happens to an Event when its handlers add or remove handlers, themselves included,
 * while Raise is running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event.h"

using Engine::Event;
using Engine::EventToken;

TEST(Event, HandlersRunInOrderAddedAndRemovalDuringRaiseIsSafe) {
    Event<int> e;
    std::vector<int> calls;
    // Declared before the first handler, which captures it by reference: the real token is stored
    // only after that handler has been added, but before Raise runs it.
    EventToken second = 0;
    e.Add([&](int v) {
        calls.push_back(1 * v);
        e.Remove(second);  // the next handler must not run, not even in this raise
    });
    second = e.Add([&](int v) { calls.push_back(2 * v); });
    e.Add([&](int v) {
        calls.push_back(3 * v);
        e.Add([&](int w) { calls.push_back(4 * w); });  // runs from the next raise on
    });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    e.Raise(10);
    EXPECT_EQ(calls, (std::vector<int>{10, 30, 40}));
    EXPECT_FALSE(e.Remove(second));
}

TEST(Event, HandlerMayRemoveItself) {
    Event<> e;
    int n = 0;
    EventToken self = 0;
    self = e.Add([&] {
        ++n;
        e.Remove(self);
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(e.Count(), 0u);
}
