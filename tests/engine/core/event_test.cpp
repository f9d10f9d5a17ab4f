/*
 * Exercises the engine's event type through its two ways of subscribing: raw tokens from Add,
 * which need an explicit Remove, and Connection objects from Connect, which unsubscribe when they
 * are destroyed. The tests change the handler list, or destroy the event itself, while a raise is
 * under way. The last test ties a subscription to a component's enabled state inside a real
 * runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "support/test_canvas.h"

using Engine::Event;
using Engine::EventToken;

TEST(Event, HandlersRunInOrderAddedAndRemovalDuringRaiseIsSafe) {
    Event<int> e;
    std::vector<int> calls;
    EventToken second = 0;
    e.Add([&](int v) {
        calls.push_back(1 * v);
        e.Remove(second);  // the next handler must not run, not even in this raise
    });
    // The first handler captured this variable by reference, so it sees the token assigned here
    // when the raise begins.
    second = e.Add([&](int v) { calls.push_back(2 * v); });
    e.Add([&](int v) {
        calls.push_back(3 * v);
        e.Add([&](int w) { calls.push_back(4 * w); });  // runs from the next raise on
    });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    // Gives 1*10, 3*10 and 4*10. The third handler adds yet another one during this raise, which
    // stays silent.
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

TEST(Event, ConnectionRemovesItsHandlerWhenItGoesAndMayOutliveTheEvent) {
    std::vector<int> calls;
    Engine::Connection kept;
    {
        Event<int> e;
        auto first = e.Connect([&](int v) { calls.push_back(v); });
        {
            auto second = e.Connect([&](int v) { calls.push_back(10 * v); });
            e.Raise(1);
        }                         // second is gone
        kept = std::move(first);  // moving keeps the subscription
        e.Raise(2);
        EXPECT_EQ(e.Count(), 1u);
        EXPECT_TRUE(kept.Connected());
    }  // the event goes first
    EXPECT_FALSE(kept.Connected());
    kept.Disconnect();  // harmless
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
}

TEST(Event, AHandlerMayDestroyTheEventItRunsFor) {
    auto e = std::make_unique<Event<>>();
    int later = 0;
    // Raise is still on the stack when the event goes, so it must not touch the event or go on to
    // the second handler afterwards.
    auto first = e->Connect([&] { e.reset(); });
    auto second = e->Connect([&] { ++later; });
    e->Raise();
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(second.Connected());
}

namespace {
class Listener : public Engine::Component {
  public:
    Event<>* source = nullptr;
    int heard = 0;
    void OnEnable() override {
        // Reads source without a check, so source must be set before the component is first
        // enabled.
        ListenWhileEnabled(source->Connect([this] { ++heard; }));
    }
};
}  // namespace

// A listener that connects in OnEnable hears nothing while inactive and nothing once destroyed,
// without removing anything itself.
TEST(Event, ListenWhileEnabledDropsTheSubscriptionWithTheListener) {
    Engine::RuntimeOptions o;
    o.referenceCanvas = TestSupport::kTestCanvas;
    o.quietLog = true;
    Engine::Runtime rt(o);
    Event<> e;
    auto& obj = rt.CreateObject("Listener");
    // Inactive first, so that OnEnable does not run inside AddComponent while source is still
    // null.
    obj.SetActive(false);
    auto& l = obj.AddComponent<Listener>();
    l.source = &e;
    obj.SetActive(true);
    e.Raise();
    obj.SetActive(false);
    e.Raise();
    obj.SetActive(true);  // connects again, once
    e.Raise();
    // The first and third raises are heard. A count of 1 shows that re-enabling did not stack a
    // second subscription on the first.
    EXPECT_EQ(l.heard, 2);
    EXPECT_EQ(e.Count(), 1u);
    rt.Destroy(obj);
    // Destruction is carried out by the frame, so the count is checked only after a step.
    rt.Step();
    EXPECT_EQ(e.Count(), 0u);
}
