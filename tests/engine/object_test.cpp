/*
 * Drives the runtime one frame at a time and checks when objects wake, update, die, load with a
 * scene and move with their parents. The tests share the fixture's `rt`, its `log` and
 * `Frames(n)`, which steps the runtime. Lifecycle components append "tag:event" to the log, so a
 * single vector comparison checks both the order and the absence of extra calls. Effects that are
 * deferred, such as destruction and scene loading, are looked at only after frames have run.
 */
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "runtime_fixture.h"

using namespace Engine;

namespace {

// `out` is null until Add sets it and Say dereferences it unchecked, so attach this component
// through Add, not directly to an active object.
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

Lifecycle& Add(GameObject& go, std::vector<std::string>& out, std::string tag) {
    // The recorder must exist before Awake runs, so build it inactive and switch it on.
    bool was = go.activeSelf();
    go.SetActive(false);
    auto& l = go.AddComponent<Lifecycle>();
    l.out = &out;
    l.tag = std::move(tag);
    // Restores the object's own flag, not its state in the hierarchy: under an inactive parent the
    // flag returns to true, yet Awake still waits for the parent.
    go.SetActive(was);
    return l;
}

TEST_F(ObjectTest, LifecycleRunsInTheDocumentedOrder) {
    auto& a = rt.CreateObject("a");
    Add(a, log, "a");
    auto& b = rt.CreateObject("b");
    Add(b, log, "b");
    Frames(1);
    a.SetActive(false);
    rt.Destroy(b);
    Frames(1);
    // Start and Update run back to back per component, so a:Update comes before b:Start. The
    // second frame adds no Update for either object: one is inactive, the other already marked for
    // destruction.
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
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(ObjectTest, DestroyedObjectIsAbsentFromTheEndOfThatFrame) {
    struct Killer : Component {
        Ref<GameObject> victim;
        bool seenDuringFrame = false;
        void Update() override {
            if (victim) {
                rt().Destroy(victim.Get());
                // Sampled straight after Destroy, while the frame is still running; the next check
                // of `victim` outside the frame must find it gone.
                seenDuringFrame = static_cast<bool>(victim);
            }
        }
        // A local struct cannot reach the test's own `rt` member, so it asks the component for its
        // runtime.
        Runtime& rt() { return runtime(); }
    };
    auto& victim = rt.CreateObject("victim");
    auto& child = rt.CreateObject("child", &victim);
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
    keeper.SetKeepAlive(true);
    auto& kid = rt.CreateObject("kid", &keeper);
    // The reference follows this one object, not its name: after the reload it is empty although a
    // new "ground" exists. "kid" survives through its parent, without being marked itself.
    Ref<GameObject> ground = rt.Find("ground")->SelfRef();
    rt.ReloadActiveScene();
    Frames(4);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(ground);
    EXPECT_NE(rt.Find("ground"), nullptr);
    EXPECT_EQ(rt.Find("manager"), &keeper);
    EXPECT_EQ(rt.Find("kid"), &kid);
}

TEST_F(ObjectTest, HeldBackSceneLoadWaitsAtNinetyPercentUntilAllowed) {
    rt.RegisterScene("MainScene", [](Runtime& r) { r.CreateObject("battle"); });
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
    auto load = rt.LoadSceneAsync("Nowhere", true);
    Frames(5);
    EXPECT_FALSE(load->isDone);
    // Staying below 0.9 tells an unknown scene apart from a known one that is merely held back.
    EXPECT_LT(load->progress, 0.9f);
}

TEST_F(ObjectTest, TemplatesNameTheirObjects) {
    rt.RegisterTemplate("Bullet", [](GameObject& go) { go.SetLayer(3); });
    GameObject* b = rt.Instantiate("Bullet");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "Bullet");
    EXPECT_EQ(b->templateName(), "Bullet");
    EXPECT_EQ(b->layer(), 3);
    EXPECT_EQ(rt.Instantiate("Nope"), nullptr);
}

TEST_F(ObjectTest, WorldTransformFollowsParents) {
    auto& parent = rt.CreateObject("p");
    parent.transform().SetLocalPosition({2, 1, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    auto& child = rt.CreateObject("c", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90 degrees to (0,
    // 2) and moves by (2, 1) to (2, 3).
    Vec3 w = child.transform().position();
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.y, 3, 1e-5);
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
    EXPECT_NEAR(child.transform().position().y, 0, 1e-5);
    // Reparenting keeps the world position by default.
    child.SetParent(nullptr);
    // Under the parent, world (0, 0) was local (-0.5, 1), so an x of 0 shows that the local
    // position was recomputed, not carried over.
    EXPECT_NEAR(child.transform().localPosition().x, 0, 1e-5);
}

}  // namespace
