// The order in which a frame calls Start and Update is a game result (who strikes first, which
// spawn takes the pooled object), and behaviours change the world in the middle of that walk:
// they add components, make and destroy objects, switch things on and off. Each case below does
// one such change from inside the walk and pins the calls of the next two frames.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/runtime_fixture.h"

using namespace Engine;

namespace {

using Log = std::vector<std::string>;

// Logs its Start and Update calls and runs its hooks once: the Start hook at Start, the Update
// hook at its first Update.
struct Actor : Component {
    // Null until the caller sets it, and Start writes through it unchecked. Adding a component
    // must therefore leave Start to the walk: the log, the tag and the hooks are filled in after
    // AddComponent has returned.
    Log* out = nullptr;
    std::string tag;
    std::function<void()> atStart, atUpdate;
    void Start() override {
        out->push_back(tag + ":Start");
        // The hook is taken out of the member before it is called, so it can't run twice, and the
        // closure lives on in f even if the hook destroys this object. Nothing after the call
        // touches a member.
        if (auto f = std::exchange(atStart, nullptr)) f();
    }
    void Update() override {
        out->push_back(tag + ":Update");
        if (auto f = std::exchange(atUpdate, nullptr)) f();
    }
};

struct StartOnly : Component {
    Log* out = nullptr;
    std::string tag;
    std::function<void()> atStart;
    void Start() override {
        out->push_back(tag + ":Start");
        if (auto f = std::exchange(atStart, nullptr)) f();
    }
};

struct Data : Component {
    int value = 0;
};

// Adds a logging component to an object; the hooks are set by the caller.
struct Stage {
    Runtime& rt;
    Log& log;
    // The order of these calls decides the order of the objects in the walk. Hooks keep the
    // returned reference while later objects are made, so an object's address has to stay put.
    GameObject& Obj(std::string name) {
        auto& go = rt.CreateObject(std::move(name));
        go.AddComponent<Data>();  // every object also holds a part the walk has nothing to call on
        return go;
    }
    Actor& Act(GameObject& go, std::string tag) {
        auto& a = go.AddComponent<Actor>();
        a.out = &log;
        a.tag = std::move(tag);
        return a;
    }
    StartOnly& Once(GameObject& go, std::string tag) {
        auto& s = go.AddComponent<StartOnly>();
        s.out = &log;
        s.tag = std::move(tag);
        return s;
    }
};

struct WalkCase {
    const char* what;
    std::function<void(Stage&)> build;  // runs after one quiet frame, so every Start is done
    // The two frames are joined with no mark between them. In the first case below, the first six
    // entries are frame one and the last three are frame two.
    Log expected;                       // the calls of the next two frames
};

const std::vector<WalkCase>& Cases() {
    static const std::vector<WalkCase> cases = {
        {"a component added to the object being updated runs in the same frame",
         [](Stage& s) {
             auto& a = s.Obj("a");
             // s and a are themselves references, so the hook is bound to the stage and the
             // object, not to the builder's locals, which are gone when it runs. a2 lands behind
             // a1 on the object the walk is still on, so it gets both calls before b.
             s.Act(a, "a1").atUpdate = [&s, &a] { s.Act(a, "a2"); };
             s.Act(s.Obj("b"), "b");
         },
         {"a1:Start", "a1:Update", "a2:Start", "a2:Update", "b:Start", "b:Update", "a1:Update",
          "a2:Update", "b:Update"}},
        {"a component added to an earlier object waits for the next frame",
         [](Stage& s) {
             auto& a = s.Obj("a");
             s.Act(a, "a");
             // The walk is already past a when b updates, so a2 gets nothing in frame one. In
             // frame two it runs before b, because it belongs to the earlier object.
             s.Act(s.Obj("b"), "b").atUpdate = [&s, &a] { s.Act(a, "a2"); };
         },
         {"a:Start", "a:Update", "b:Start", "b:Update", "a:Update", "a2:Start", "a2:Update",
          "b:Update"}},
        {"a component added to a later object runs in the same frame",
         [](Stage& s) {
             auto& a = s.Obj("a");
             auto& b = s.Obj("b");
             auto& c = s.Obj("c");
             // Until this hook runs, b has nothing to call. Its new Actor still comes before c's
             // older one, because the object's place counts and the walk has not reached b yet.
             s.Act(a, "a").atUpdate = [&s, &b] { s.Act(b, "b"); };
             s.Act(c, "c");
         },
         {"a:Start", "a:Update", "b:Start", "b:Update", "c:Start", "c:Update", "a:Update",
          "b:Update", "c:Update"}},
        {"an object made during the walk waits for the next frame",
         [](Stage& s) {
             // The new object stands last in creation order, ahead of the walk, and still gets no
             // call in frame one. A part added to a later object that existed when the frame began
             // is treated differently.
             s.Act(s.Obj("a"), "a").atUpdate = [&s] { s.Act(s.Obj("new"), "new"); };
             s.Act(s.Obj("b"), "b");
         },
         {"a:Start", "a:Update", "b:Start", "b:Update", "a:Update", "b:Update", "new:Start",
          "new:Update"}},
        {"an object made during the walk and filled by a later Update waits too",
         [](Stage& s) {
             // A slot shared by two hooks, and held by value in both because the builder's locals
             // are gone by then. a updates before b, so the pointer is set before b reads it.
             auto made = std::make_shared<GameObject*>();
             s.Act(s.Obj("a"), "a").atUpdate = [&s, made] { *made = &s.Obj("new"); };
             // The part comes from b's hook, but what decides is that its object was made during
             // this walk.
             s.Act(s.Obj("b"), "b").atUpdate = [&s, made] { s.Act(**made, "new"); };
         },
         {"a:Start", "a:Update", "b:Start", "b:Update", "a:Update", "b:Update", "new:Start",
          "new:Update"}},
        {"a later object switched off by an earlier Update is passed by",
         [](Stage& s) {
             auto& a = s.Obj("a");
             auto& b = s.Obj("b");
             s.Act(a, "a").atUpdate = [&b] { b.SetActive(false); };
             s.Act(b, "b");
             s.Act(s.Obj("c"), "c");
         },
         {"a:Start", "a:Update", "c:Start", "c:Update", "a:Update", "c:Update"}},
        {"a component's place follows its object's creation, not the component's",
         [](Stage& s) {
             auto& b = s.Obj("b");
             s.Act(s.Obj("a"), "a");
             s.Act(b, "b");
         },
         {"b:Start", "b:Update", "a:Start", "a:Update", "b:Update", "a:Update"}},
        {"earlier objects switched off and back on by later Updates wait for the next frame",
         [](Stage& s) {
             auto& a = s.Obj("a");
             auto& b = s.Obj("b");
             auto& c = s.Obj("c");
             s.Act(a, "a");
             s.Act(b, "b");
             s.Act(c, "c").atUpdate = [&a, &b] {
                 a.SetActive(false);
                 b.SetActive(false);
             };
             auto& d = s.Obj("d");
             // a is on again before the frame ends, but its place is behind the walk, so it isn't
             // updated twice. In frame two it gets an Update without a second Start, while b is
             // still off.
             s.Act(d, "d").atUpdate = [&a] { a.SetActive(true); };
         },
         {"a:Start", "a:Update", "b:Start", "b:Update", "c:Start", "c:Update", "d:Start",
          "d:Update", "a:Update", "c:Update", "d:Update"}},
        {"a later object switched on by an earlier Update starts in the same frame",
         [](Stage& s) {
             auto& a = s.Obj("a");
             auto& b = s.Obj("b");
             // Switched off before its Actor is added, so b's Start stays due until a's hook
             // switches it on. b is still ahead of the walk then and gets both calls in frame one.
             b.SetActive(false);
             s.Act(b, "b");
             s.Act(a, "a").atUpdate = [&b] { b.SetActive(true); };
         },
         {"a:Start", "a:Update", "b:Start", "b:Update", "a:Update", "b:Update"}},
        {"a later object destroyed by an earlier Update is passed by",
         [](Stage& s) {
             auto& a = s.Obj("a");
             auto& b = s.Obj("b");
             s.Act(a, "a").atUpdate = [&s, &b] { s.rt.Destroy(b); };
             s.Act(b, "b");
             s.Act(s.Obj("c"), "c");
         },
         {"a:Start", "a:Update", "c:Start", "c:Update", "a:Update", "c:Update"}},
        {"an earlier object destroyed and a component added behind the gap",
         [](Stage& s) {
             auto& a = s.Obj("a");
             auto& c = s.Obj("c");
             s.Act(a, "a");
             s.Act(s.Obj("b"), "b").atUpdate = [&s, &a, &c] {
                 s.rt.Destroy(a);
                 s.Act(c, "c");
             };
         },
         {"a:Start", "a:Update", "b:Start", "b:Update", "c:Start", "c:Update", "b:Update"}},
        {"an object that switches itself off skips its own later components",
         [](Stage& s) {
             auto& a = s.Obj("a");
             // Whether the object is active has to be looked at again between two of its parts: a2
             // is skipped although the walk had already entered a.
             s.Act(a, "a1").atUpdate = [&a] { a.SetActive(false); };
             s.Act(a, "a2");
             s.Act(s.Obj("b"), "b");
         },
         {"a1:Start", "a1:Update", "b:Start", "b:Update", "b:Update"}},
        {"an object that switches itself off and on again goes on",
         [](Stage& s) {
             auto& a = s.Obj("a");
             s.Act(a, "a1").atUpdate = [&a] {
                 a.SetActive(false);
                 a.SetActive(true);
             };
             s.Act(a, "a2");
         },
         {"a1:Start", "a1:Update", "a2:Start", "a2:Update", "a1:Update", "a2:Update"}},
        {"a Start that switches its object off skips its Update and the rest",
         [](Stage& s) {
             auto& a = s.Obj("a");
             // The state must also be checked between a part's Start and its Update. Here a1's
             // Update drops out, and so do both calls of a2.
             s.Act(a, "a1").atStart = [&a] { a.SetActive(false); };
             s.Act(a, "a2");
             s.Act(s.Obj("b"), "b");
         },
         {"a1:Start", "b:Start", "b:Update", "b:Update"}},
        {"a Start that destroys its object skips its Update and the rest",
         [](Stage& s) {
             auto& a = s.Obj("a");
             // Destroy is called while a1's Start is still running. The walk must then leave the
             // rest of a alone, so neither a1's Update nor a2's Start may follow.
             s.Act(a, "a1").atStart = [&s, &a] { s.rt.Destroy(a); };
             s.Act(a, "a2");
             s.Act(s.Obj("b"), "b");
         },
         {"a1:Start", "b:Start", "b:Update", "b:Update"}},
        {"a Start that disables its component skips only its Update",
         [](Stage& s) {
             auto& a = s.Obj("a");
             auto& a1 = s.Act(a, "a1");
             // Disabling the component, not the object, leaves a2 untouched. a1 has had its Start
             // and gets no Update in either frame.
             a1.atStart = [&a1] { a1.SetEnabled(false); };
             s.Act(a, "a2");
         },
         {"a1:Start", "a2:Start", "a2:Update", "a2:Update"}},
        {"components switched off and on by an earlier Update",
         [](Stage& s) {
             auto& a = s.Obj("a");
             auto& b = s.Obj("b");
             auto& c = s.Obj("c");
             auto& a1 = s.Act(a, "a");
             auto& b1 = s.Act(b, "b");
             auto& c1 = s.Act(c, "c");
             c1.SetEnabled(false);
             a1.atUpdate = [&b1, &c1] {
                 b1.SetEnabled(false);
                 c1.SetEnabled(true);
             };
         },
         {"a:Start", "a:Update", "c:Start", "c:Update", "a:Update", "c:Update"}},
        {"a component switched on again by a later Update goes on next frame",
         [](Stage& s) {
             auto& a = s.Obj("a");
             auto& a1 = s.Act(a, "a");
             a1.SetEnabled(false);
             s.Act(s.Obj("b"), "b").atUpdate = [&a1] { a1.SetEnabled(true); };
         },
         {"b:Start", "b:Update", "a:Start", "a:Update", "b:Update"}},
        {"start-only components start once, in their place, and may add more",
         [](Stage& s) {
             auto& a = s.Obj("a");
             // The new part goes to the end of a's list, so it runs after the Actor "a", which the
             // builder added before the walk, and still before b's part.
             s.Once(a, "once").atStart = [&s, &a] { s.Act(a, "added"); };
             s.Act(a, "a");
             auto& b = s.Obj("b");
             s.Once(b, "b-once");
             s.Act(s.Obj("c"), "c");
         },
         {"once:Start", "a:Start", "a:Update", "added:Start", "added:Update", "b-once:Start",
          "c:Start", "c:Update", "a:Update", "added:Update", "c:Update"}},
        {"a start-only component added to an earlier object starts next frame",
         [](Stage& s) {
             auto& a = s.Obj("a");
             s.Act(a, "a");
             s.Act(s.Obj("b"), "b").atUpdate = [&s, &a] { s.Once(a, "late-once"); };
         },
         {"a:Start", "a:Update", "b:Start", "b:Update", "a:Update", "late-once:Start", "b:Update"}},
        {"a parent wakes its child, grows a part and makes an object in one Update",
         [](Stage& s) {
             auto& parent = s.Obj("parent");
             auto& child = s.rt.CreateObject("child", &parent);
             child.SetActive(false);
             s.Act(child, "child");
             s.Act(parent, "parent").atUpdate = [&s, &parent, &child] {
                 // One hook, three outcomes: the child is ahead of the walk and starts in this
                 // frame, parent2 joins the current object and runs before the child, and the
                 // object "after" waits for frame two.
                 child.SetActive(true);
                 s.Act(parent, "parent2");
                 s.Act(s.Obj("after"), "after");
             };
         },
         {"parent:Start", "parent:Update", "parent2:Start", "parent2:Update", "child:Start",
          "child:Update", "parent:Update", "parent2:Update", "child:Update", "after:Start",
          "after:Update"}},
    };
    return cases;
}

TEST(UpdateWalk, MidWalkChangesKeepTheCallOrder) {
    for (const WalkCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Declared ahead of the runtime so that it is destroyed after the components that point to
        // it. A new log and runtime per case keep the cases apart.
        Log log;
        Runtime rt{TestSupport::QuietOptions()};
        Stage stage{rt, log};
        rt.CreateObject("before").AddComponent<Data>();
        rt.Step();
        c.build(stage);
        TestSupport::StepFrames(rt, 2);
        EXPECT_EQ(log, c.expected);
    }
}

// Objects destroyed between frames close up the runtime's lists; what follows must keep its
// place and its calls, over many rounds of making and destroying.
TEST(UpdateWalk, OrderHoldsThroughRoundsOfDestroysAndAdds) {
    Log log;
    Runtime rt{TestSupport::QuietOptions()};
    Stage stage{rt, log};
    std::vector<GameObject*> live;
    int made = 0;
    // Index 0 goes in each round that starts with live objects, and index 3 too once there are
    // four. Round 3 starts with o2 to o5, loses o2 and o5, gains o6 and o7, and gives o3 the extra
    // part. After round 5 the live ones are o6, o8, o10 and o11, with the extra part on o6.
    for (int round = 0; round < 6; ++round) {
        // Destroy every third live object, make two, and give an old survivor one more part.
        for (std::size_t i = 0; i < live.size(); i += 3)
            rt.Destroy(live[i]);
        // The destroyed objects must still be readable here, between Destroy and the next Step.
        // Their pointers leave the list before that Step.
        std::erase_if(live, [](GameObject* g) { return g->pendingDestroy(); });
        for (int k = 0; k < 2; ++k) {
            auto& go = stage.Obj("o" + std::to_string(made));
            stage.Act(go, "o" + std::to_string(made));
            ++made;
            live.push_back(&go);
        }
        if (!live.empty()) stage.Act(*live.front(), live.front()->name() + "+");
        rt.Step();
    }
    // Drops the calls of the six rounds. The parts have had their Start by now, so the next frame
    // holds Updates alone.
    log.clear();
    rt.Step();
    // One frame's Updates, in creation order and, on one object, in the order the parts came.
    Log expected;
    // live is in creation order, since new objects go to the back and erase_if keeps the order of
    // the rest. The cast passes over the Data parts.
    for (GameObject* go : live)
        for (const auto& comp : go->components())
            if (auto* a = dynamic_cast<Actor*>(comp.get())) expected.push_back(a->tag + ":Update");
    EXPECT_EQ(log, expected);
    // Two empty logs would compare equal, so this makes sure that the frame called something.
    EXPECT_FALSE(log.empty());
}

}  // namespace
