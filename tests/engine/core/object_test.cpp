/*
 * Checks game objects, components, scenes and transforms by driving a runtime frame by frame.
 * Recorder components append to a log shared with the test, and most lifecycle tests compare that
 * whole log, so the order of callbacks matters as much as their presence. Destruction and scene
 * changes are checked after stepping frames, through weak references and lookups by name. The
 * transform tests compare world positions with hand-worked numbers and with an independent walk up
 * the parent chain.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "support/runtime_fixture.h"
#include "support/test_canvas.h"

using namespace Engine;

namespace {

// Writes each callback as "tag:callback". Say dereferences out without a check, so out must be set
// before the first callback, which the Add helper sees to.
struct Lifecycle : Component {
    std::vector<std::string>* out = nullptr;
    std::string tag;
    void Say(const char* what) { out->push_back(tag + ":" + what); }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

using ObjectTest = EngineTest::RuntimeTest;

// Restores the object's own active flag at the end, so Awake and OnEnable run inside this call if
// the object was active. Under an inactive parent they wait until the parent is switched on.
Lifecycle& Add(GameObject& go, std::vector<std::string>& out, std::string tag) {
    // The recorder must exist before Awake runs, so build it inactive and switch it on.
    bool was = go.activeSelf();
    go.SetActive(false);
    auto& l = go.AddComponent<Lifecycle>();
    l.out = &out;
    l.tag = std::move(tag);
    go.SetActive(was);
    return l;
}

TEST_F(ObjectTest, LifecycleRunsInTheDocumentedOrder) {
    auto& a = rt.CreateObject("a");
    Add(a, log, "a");
    auto& b = rt.CreateObject("b");
    Add(b, log, "b");
    // Awake and OnEnable were logged inside Add, before this frame. Within the frame each
    // component gets Start and then Update before the next object's turn, which is why b:Start
    // follows a:Update.
    Frames(1);
    a.SetActive(false);
    // The expected log has no second b:Update: an object destroyed between frames gets only
    // OnDisable and OnDestroy.
    rt.Destroy(b);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable",
                                             "a:Start", "a:Update", "b:Start", "b:Update",
                                             "a:OnDisable", "b:OnDisable", "b:OnDestroy"}));
}

TEST_F(ObjectTest, AwakeWaitsForTheFirstActivation) {
    auto& parent = rt.CreateObject("parent");
    parent.SetActive(false);
    auto& child = rt.CreateObject("child", &parent);
    Add(child, log, "c");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag was on all along; only the parent held it back. Switching the parent on
    // must therefore reach down and wake the child's components at once.
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

// The frame loop passes by components without an Update of their own; these shapes must still
// be seen as having one (or a Start) and keep their place in the order.
struct Beat : Component {
    std::vector<std::string>* out = nullptr;
    std::string tag;
    void Start() override { out->push_back(tag + ":Start"); }
    void Update() override { out->push_back(tag + ":Update"); }
};
// Its Update comes from Beat, so a check that looked only at what this class itself declares would
// wrongly skip it.
struct InheritedBeat : Beat {};  // overrides nothing itself
struct StartOnly : Component {
    std::vector<std::string>* out = nullptr;
    std::string tag;
    void Start() override { out->push_back(tag + ":Start"); }
};
// The override is private, so code outside the class cannot name HiddenUpdate::Update, yet a
// virtual call through the base still reaches it. Detection of an own Update must cope with that.
class HiddenUpdate : public Component {
  public:
    std::vector<std::string>* out = nullptr;

  private:
    void Update() override { out->push_back("hidden:Update"); }
};
// Overrides no callback, so it stands for the components the frame loop may pass by.
struct Data : Component {
    int value = 0;
};

// Unlike Add, this fills in out and tag after AddComponent has returned, on an object that may be
// active. That works only for types that first use them in Start or Update; one that logs from
// Awake or OnEnable needs Add.
template <class T>
T& AddRecorder(GameObject& go, std::vector<std::string>& out, std::string tag) {
    auto& c = go.AddComponent<T>();
    c.out = &out;
    c.tag = std::move(tag);
    return c;
}

TEST_F(ObjectTest, FrameLoopKeepsTheOrderAndSkipsOnlyEmptyUpdates) {
    auto& a = rt.CreateObject("a");
    a.AddComponent<Data>();
    AddRecorder<Beat>(a, log, "a");
    rt.CreateObject("b").AddComponent<Data>();
    auto& c = rt.CreateObject("c");
    AddRecorder<StartOnly>(c, log, "c1");
    c.AddComponent<Data>();
    AddRecorder<InheritedBeat>(c, log, "c2");
    rt.CreateObject("d").AddComponent<HiddenUpdate>().out = &log;
    // The first frame gives the first six entries, with both Starts on "c" in the order the
    // components were added. The second gives only the three Updates, as no Start repeats.
    Frames(2);
    EXPECT_EQ(
        log, (std::vector<std::string>{"a:Start", "a:Update", "c1:Start", "c2:Start", "c2:Update",
                                       "hidden:Update", "a:Update", "c2:Update", "hidden:Update"}));
}

TEST_F(ObjectTest, StartOnlyComponentStartsOnceWhenFirstEnabled) {
    auto& go = rt.CreateObject("lonely");
    auto& s = AddRecorder<StartOnly>(go, log, "s");
    // Disabled before any frame has run, so Start is still owed and must be neither run nor
    // forgotten during the next two frames.
    s.SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(log.empty());
    s.SetEnabled(true);
    Frames(2);
    go.SetActive(false);
    Frames(1);
    go.SetActive(true);
    // Start has run by now. Toggling the component, after toggling the object above, shows that
    // neither way of enabling it again repeats Start.
    s.SetEnabled(false);
    s.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"s:Start"}));
}

TEST_F(ObjectTest, ComponentAddedDuringAnUpdateRunsLikeAnyOther) {
    // The later object holds only data until the spawner gives it a behaviour mid-frame; it must
    // start and update in that same frame, as objects after the current one always have.
    struct Spawner : Component {
        std::vector<std::string>* out = nullptr;
        GameObject* later = nullptr;
        int frame = 0;
        void Update() override {
            out->push_back("spawner:Update");
            // In the second frame the loop is still at "first" and has yet to reach "later", so
            // the new component must be noticed in this same pass.
            if (++frame == 2) AddRecorder<Beat>(*later, *out, "late");
        }
    };
    auto& first = rt.CreateObject("first");
    auto& later = rt.CreateObject("later");
    later.AddComponent<Data>();
    auto& sp = first.AddComponent<Spawner>();
    sp.out = &log;
    sp.later = &later;
    // Frame 1 logs only the spawner. Frame 2 logs the spawner, then late:Start and late:Update.
    // Frame 3 logs one Update from each.
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"spawner:Update", "spawner:Update", "late:Start",
                                             "late:Update", "spawner:Update", "late:Update"}));
}

// Destroying objects moves the later ones down in the runtime's list; each must keep what the
// frame loop knows about it, or a behaviour after the gap falls silent (or a data-only object is
// visited in its place).
TEST_F(ObjectTest, FrameLoopSurvivesTheListClosingUpAfterDestroys) {
    rt.CreateObject("data").AddComponent<Data>();
    auto& doomed = rt.CreateObject("doomed");
    AddRecorder<Beat>(doomed, log, "doomed");
    AddRecorder<Beat>(rt.CreateObject("one"), log, "one");
    auto& quiet = rt.CreateObject("quiet");
    quiet.AddComponent<Data>();
    auto& lateData = rt.CreateObject("lateData");
    lateData.AddComponent<Data>();
    AddRecorder<Beat>(rt.CreateObject("two"), log, "two");
    Frames(1);
    // Both destroyed objects stand before "lateData" and "two", so these two move down by two
    // places, while "one" moves down by one.
    rt.Destroy(&doomed);
    rt.Destroy(&quiet);
    Frames(1);
    log.clear();
    // This object held only data when it moved. Giving it a behaviour now must mark its new place
    // in the list, not the old one.
    AddRecorder<Beat>(lateData, log, "late");
    Frames(2);
    EXPECT_EQ(log,
              (std::vector<std::string>{"one:Update", "late:Start", "late:Update", "two:Update",
                                        "one:Update", "late:Update", "two:Update"}));
}

// Runtimes may die in any order; the one that is current afterwards must be a live one.
TEST(RuntimeChain, CurrentIsNeverARuntimeThatDied) {
    RuntimeOptions o;
    o.referenceCanvas = TestSupport::kTestCanvas;
    o.quietLog = true;
    // Another runtime may already be current in this process, so the test compares with this value
    // instead of assuming null.
    Runtime* before = Runtime::TryCurrent();
    {
        auto a = std::make_unique<Runtime>(o);
        auto b = std::make_unique<Runtime>(o);
        a.reset();  // the older one first
        EXPECT_EQ(Runtime::TryCurrent(), b.get());
        // The runtime created just before b is already dead, so the fallback must pass over it to
        // the one from before the block.
        b.reset();
        EXPECT_EQ(Runtime::TryCurrent(), before);
    }
    {
        auto a = std::make_unique<Runtime>(o);
        auto b = std::make_unique<Runtime>(o);
        auto c = std::make_unique<Runtime>(o);
        // Takes out the link between a and c, so that when c dies next, the current runtime must
        // become a and not the dead b.
        b.reset();  // from the middle
        c.reset();
        EXPECT_EQ(Runtime::TryCurrent(), a.get());
        a.reset();
        EXPECT_EQ(Runtime::TryCurrent(), before);
    }
}

TEST_F(ObjectTest, DestroyedObjectIsAbsentFromTheEndOfThatFrame) {
    struct Killer : Component {
        Ref<GameObject> victim;
        bool seenDuringFrame = false;
        void Update() override {
            // The reference turns false once the victim is gone, so later frames would not destroy
            // it twice.
            if (victim) {
                rt().Destroy(victim.Get());
                // Read right after the Destroy call, to record that the reference still holds
                // within the same frame.
                seenDuringFrame = static_cast<bool>(victim);
            }
        }
        // The fixture's rt member cannot be used from this local struct without a fixture object,
        // so the runtime is reached through the component.
        Runtime& rt() { return runtime(); }
    };
    auto& victim = rt.CreateObject("victim");
    auto& child = rt.CreateObject("child", &victim);
    // The child is never destroyed by name; its reference must die because its parent does.
    Ref<GameObject> childRef = child.SelfRef();
    auto& k = rt.CreateObject("killer").AddComponent<Killer>();
    k.victim = victim.SelfRef();
    Frames(1);
    EXPECT_TRUE(k.seenDuringFrame);  // still there until the frame ends
    EXPECT_FALSE(k.victim);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(rt.Find("victim"), nullptr);
}

TEST_F(ObjectTest, KeepAliveObjectsSurviveASceneReload) {
    int builds = 0;
    rt.RegisterScene("Battle", [&](Runtime& r) {
        ++builds;
        r.CreateObject("ground");
    });
    rt.LoadScene("Battle");
    Frames(4);
    auto& keeper = rt.CreateObject("manager");
    // Only the parent is marked. The kid carries no mark of its own and must survive through its
    // parent.
    keeper.SetKeepAlive(true);
    auto& kid = rt.CreateObject("kid", &keeper);
    Ref<GameObject> ground = rt.Find("ground")->SelfRef();
    rt.ReloadActiveScene();
    Frames(4);
    EXPECT_EQ(builds, 2);
    // The old ground is dead although Find succeeds below: the builder ran a second time and made
    // a new object with the same name.
    EXPECT_FALSE(ground);
    EXPECT_NE(rt.Find("ground"), nullptr);
    EXPECT_EQ(rt.Find("manager"), &keeper);
    EXPECT_EQ(rt.Find("kid"), &kid);
}

TEST_F(ObjectTest, HeldBackSceneLoadWaitsAtNinetyPercentUntilAllowed) {
    rt.RegisterScene("MainScene", [](Runtime& r) { r.CreateObject("battle"); });
    // The false argument holds activation back, so progress stops at 0.9 however many frames pass,
    // and the scene's builder does not run.
    auto load = rt.LoadSceneAsync("MainScene", false);
    Frames(10);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(rt.Find("battle"), nullptr);
    load->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(rt.activeSceneName(), "MainScene");
    EXPECT_NE(rt.Find("battle"), nullptr);
}

TEST_F(ObjectTest, UnknownSceneNeverCompletes) {
    // An unregistered name still returns a usable handle, which never gets as far as the 0.9 of a
    // load that is ready to activate.
    auto load = rt.LoadSceneAsync("Nowhere", true);
    Frames(5);
    EXPECT_FALSE(load->isDone);
    EXPECT_LT(load->progress, 0.9f);
}

TEST_F(ObjectTest, TemplatesNameTheirObjects) {
    rt.RegisterTemplate("Bullet", [](GameObject& go) { go.SetLayer(3); });
    GameObject* b = rt.Instantiate("Bullet");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "Bullet");
    EXPECT_EQ(b->templateName(), "Bullet");
    EXPECT_EQ(b->layer(), 3);
    // An unregistered template gives null, so callers have to check the result.
    EXPECT_EQ(rt.Instantiate("Nope"), nullptr);
}

TEST_F(ObjectTest, WorldTransformFollowsParents) {
    auto& parent = rt.CreateObject("p");
    parent.transform().SetLocalPosition({2, 1, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    auto& child = rt.CreateObject("c", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then offset: (1, 0) scaled by 2 is (2, 0), turned by 90 degrees is (0,
    // 2), and moved by (2, 1) is (2, 3).
    Vec3 w = child.transform().position();
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.y, 3, 1e-5);
    // Setting a world position has to undo the parent's map: (0, 0) less (2, 1) is (-2, -1),
    // turned back by 90 degrees is (-1, 2), and halved is (-0.5, 1). The later check for a local x
    // of 0 therefore fails if detaching leaves the local position as it was.
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
    EXPECT_NEAR(child.transform().position().y, 0, 1e-5);
    // Reparenting keeps the world position by default.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.transform().localPosition().x, 0, 1e-5);
}

// A plain walk up the chain, in double precision, as the reference for the cached world maps.
Vec3 ReferenceWorld(const Transform& t, Vec3 p) {
    double x = p.x, y = p.y, z = p.z;
    // Each step takes the point from n's space into its parent's space, ending in world space
    // after the topmost node.
    for (const Transform* n = &t; n; n = n->parent()) {
        double r = n->localEulerAngles().z * 3.14159265358979323846 / 180.0;
        // Scale comes before rotation; with uneven scales the other order gives a different point.
        double sx = x * n->localScale().x, sy = y * n->localScale().y;
        x = std::cos(r) * sx - std::sin(r) * sy + n->localPosition().x;
        y = std::sin(r) * sx + std::cos(r) * sy + n->localPosition().y;
        // Only offsets are added to z, and rotation about x and y is ignored, so this reference
        // fits flat scenes with a z scale of 1, as used below.
        z += n->localPosition().z;
    }
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

TEST_F(ObjectTest, WorldTransformsFollowEveryChangeUpTheChain) {
    auto& root = rt.CreateObject("root");
    auto& mid = rt.CreateObject("mid", &root);
    auto& leaf = rt.CreateObject("leaf", &mid);
    auto& other = rt.CreateObject("other");
    root.transform().SetLocalPosition({1, 2, 0.5f});
    root.transform().SetLocalEulerAngles({0, 0, 30});
    mid.transform().SetLocalPosition({0.5f, -1, 0});
    leaf.transform().SetLocalPosition({2, 0.25f, 1});
    leaf.transform().SetLocalScale({1.5f, 1, 1});
    other.transform().SetLocalPosition({-3, 4, 0});
    other.transform().SetLocalEulerAngles({0, 0, -45});

    struct Change {
        const char* what;
        std::function<void(GameObject& root, GameObject& mid, GameObject& other)> apply;
    };
    // The changes add up, so their order matters: "old root changed after the move" means
    // something only once mid has a new parent. The x and y rotation entry passes the current z
    // angle back in, so the world maps should stay the same. The last entry keeps mid's local
    // values, so its world position may jump.
    const Change changes[] = {
        {"mid rotation",
         [](auto&, auto& m, auto&) {
             m.transform().SetLocalEulerAngles({0, 0, 75});
         }},
        {"mid scale",
         [](auto&, auto& m, auto&) {
             m.transform().SetLocalScale({2, 0.5f, 1});
         }},
        {"mid position",
         [](auto&, auto& m, auto&) {
             m.transform().SetLocalPosition({-1, 3, 2});
         }},
        {"mid world position",
         [](auto&, auto& m, auto&) {
             m.transform().SetPosition({4, 4, 0});
         }},
        {"mid world rotation",
         [](auto&, auto& m, auto&) {
             m.transform().SetEulerAngles({0, 0, 10});
         }},
        {"x and y rotation only",
         [](auto&, auto& m, auto&) {
             m.transform().SetLocalEulerAngles({40, 20, m.transform().localEulerAngles().z});
         }},
        {"root rotation",
         [](auto& r, auto&, auto&) {
             r.transform().SetLocalEulerAngles({0, 0, -90});
         }},
        {"root scale",
         [](auto& r, auto&, auto&) {
             // A negative x scale mirrors everything below the root, which the inverse mapping
             // must handle too.
             r.transform().SetLocalScale({-1, 2, 1});
         }},
        {"mid moved under another parent", [](auto&, auto& m, auto& o) { m.SetParent(&o); }},
        {"old root changed after the move",
         [](auto& r, auto&, auto&) {
             r.transform().SetLocalPosition({9, 9, 9});
         }},
        {"new root changed",
         [](auto&, auto&, auto& o) {
             o.transform().SetLocalEulerAngles({0, 0, 135});
         }},
        {"mid back to the top, in place",
         [](auto&, auto& m, auto&) { m.SetParent(nullptr, false); }},
    };
    // A point away from the origin, because the origin would show only offsets and miss a wrong
    // rotation or scale of the transform itself.
    const Vec3 probe{0.3f, -0.7f, 0};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Read everything first, so a stale cached map would show after the change.
        (void)leaf.transform().position();
        (void)leaf.transform().TransformPoint(probe);
        (void)mid.transform().TransformPoint(probe);
        (void)leaf.transform().lossyScale();
        c.apply(root, mid, other);
        // Checks mid, which most changes touch directly, and leaf, which is never changed itself
        // and is right only if the change reaches down to it.
        for (const Transform* t : {&mid.transform(), &leaf.transform()}) {
            Vec3 want = ReferenceWorld(*t, probe);
            Vec3 got = t->TransformPoint(probe);
            EXPECT_NEAR(got.x, want.x, 1e-4);
            EXPECT_NEAR(got.y, want.y, 1e-4);
            EXPECT_NEAR(got.z, want.z, 1e-4);
            // Mapping back must return the probe, so an inverse left over from before the change
            // shows here even if the forward map is right.
            Vec3 back = t->InverseTransformPoint(got);
            EXPECT_NEAR(back.x, probe.x, 1e-4);
            EXPECT_NEAR(back.y, probe.y, 1e-4);
        }
        // The empty point is the transform's own origin, so the walk gives its world position.
        Vec3 want = ReferenceWorld(leaf.transform(), {});
        Vec3 got = leaf.transform().position();
        EXPECT_NEAR(got.x, want.x, 1e-4);
        EXPECT_NEAR(got.y, want.y, 1e-4);
        EXPECT_NEAR(got.z, want.z, 1e-4);
        // The expected world scale is the plain product of the local scales, whatever the
        // rotations. After "root scale" the leaf has x = 1.5 * 2 * -1 = -3 and y = 1 * 0.5 * 2 =
        // 1.
        Vec3 scale = Vec3::One();
        for (const Transform* n = &leaf.transform(); n; n = n->parent())
            scale = Vec3::Scale(scale, n->localScale());
        EXPECT_NEAR(leaf.transform().lossyScale().x, scale.x, 1e-5);
        EXPECT_NEAR(leaf.transform().lossyScale().y, scale.y, 1e-5);
    }
}

}  // namespace
