/*
 * Checks callback order, deferred destruction, physics step counts, coroutines, delayed calls and
 * component searches by stepping an engine by hand. Probe writes its callbacks into one
 * process-wide list as label.Callback, and most order tests compare the whole list, so an extra
 * call fails as surely as a wrong order. The list is cleared between the phases of a test to leave
 * only the calls under study. Frame lengths are chosen against a physics step of 0.02 s: shorter
 * frames run no FixedUpdate until enough time has built up.
 */
#include <gtest/gtest.h>

#include "helpers/TestWorld.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/detail/SceneFileLoader.h"

namespace {
// A function-local static, built on first use. It outlives the single test, so the fixture has to
// empty it.
std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

class Probe : public Component {
public:
    std::string label = "p";
    // As a declared field, label can be set from scene JSON and is carried over by Instantiate
    // before Awake runs, so a copy logs under its source's label from its first callback.
    static constexpr auto fields() { return std::tuple{field("label", &Probe::label)}; }
    void Awake() override { Events().push_back(label + ".Awake"); }
    void OnEnable() override { Events().push_back(label + ".OnEnable"); }
    void Start() override { Events().push_back(label + ".Start"); }
    void FixedUpdate() override { Events().push_back(label + ".FixedUpdate"); }
    void Update() override { Events().push_back(label + ".Update"); }
    void LateUpdate() override { Events().push_back(label + ".LateUpdate"); }
    void OnDisable() override { Events().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Events().push_back(label + ".OnDestroy"); }
};
// Scenes must use this registered name, which differs from the class name.
const bool probeRegistered = RegisterComponent<Probe>("LifecycleProbe");

using Seq = std::vector<std::string>;

class LifecycleTest : public WorldTest {
protected:
    LifecycleTest() { Events().clear(); }
    // With no object given, makes one named after the label. Awake and OnEnable are logged during
    // AddComponent under the default label p, so callers clear Events() before they compare it.
    Probe* MakeProbe(const std::string& label, GameObject* go = nullptr) {
        if (!go) go = GameObject::Create(label);
        auto* p = go->AddComponent<Probe>();
        p->label = label;  // Awake already ran with the default label
        return p;
    }
};
}  // namespace

TEST_F(LifecycleTest, SceneObjectsAwakeAndEnableAtLoadThenStartBeforeFirstUpdate) {
    const char* scene = R"({"objects": [
        {"name": "A", "components": [{"type": "LifecycleProbe", "fields": {"label": "a"}}],
         "children": [{"name": "B", "components": [{"type": "LifecycleProbe", "fields": {"label": "b"}}]}]},
        {"name": "C", "active": false, "components": [{"type": "LifecycleProbe", "fields": {"label": "c"}}]}
    ]})";
    SceneManager::RegisterScene("LifecycleScene", [&] {
        for (GameObject* r : SceneFileLoader::Build(&engine, scene, "LifecycleScene")) engine.Activate(r);
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("LifecycleScene"));
    // Each object finishes Awake and OnEnable before its child begins. C is inactive in the file
    // and logs nothing yet.
    EXPECT_EQ(Events(), (Seq{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    Events().clear();
    engine.Frame(0.02f);  // exactly one physics step
    // Both Starts come before the first FixedUpdate, and each phase passes through both probes
    // before the next phase begins.
    EXPECT_EQ(Events(), (Seq{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                             "a.LateUpdate", "b.LateUpdate"}));
    Events().clear();
    engine.FindObjectOfType<Probe>(true);
    GameObject* c = nullptr;
    // The engine's own list also holds inactive objects, so C can be found here.
    for (GameObject* g : engine.Objects())
        if (g->name == "C") c = g;
    ASSERT_NE(c, nullptr);
    // The callbacks held back at load run inside this call, without waiting for a frame.
    c->SetActive(true);
    EXPECT_EQ(Events(), (Seq{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, RuntimeInstantiationAwakesAtOnceAndStartsNextFrame) {
    Probe* p = MakeProbe("t");
    Events().clear();
    GameObject* copy = Instantiate(p->gameObject());
    EXPECT_EQ(Events(), (Seq{"t.Awake", "t.OnEnable"}));
    Events().clear();
    engine.Frame(0.01f);  // no physics step
    // No frame has run since MakeProbe, so source and copy both start now; they share the label t,
    // hence the pairs.
    EXPECT_EQ(Events(), (Seq{"t.Start", "t.Start", "t.Update", "t.Update", "t.LateUpdate", "t.LateUpdate"}));
    EXPECT_NE(copy, p->gameObject());
}

TEST_F(LifecycleTest, InactiveCopyAwakesOnlyWhenActivated) {
    Probe* p = MakeProbe("i");
    Events().clear();
    GameObject* copy = engine.InstantiateInactive(p->gameObject());
    Frames(2);
    // The source logs as i too, so the whole list cannot be compared. Its own Awake came before
    // the clear, which leaves i.Awake to mean the copy.
    EXPECT_TRUE(std::find(Events().begin(), Events().end(), "i.Awake") == Events().end());
    // Silences the source, so that the entries after the clear come from the copy alone.
    p->gameObject()->SetActive(false);
    Events().clear();
    copy->SetActive(true);
    EXPECT_EQ(Events(), (Seq{"i.Awake", "i.OnEnable"}));
    Events().clear();
    copy->SetActive(false);
    copy->SetActive(true);
    EXPECT_EQ(Events(), (Seq{"i.OnDisable", "i.OnEnable"}));  // Awake only once
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesAndStartsWhenEnabled) {
    Probe* p = MakeProbe("d");
    p->SetEnabled(false);
    Events().clear();
    // Short frames keep the whole test within the first physics step: 3 x 0.005 s = 0.015 s, below
    // 0.02 s.
    Frames(2, 0.005f);
    EXPECT_TRUE(Events().empty());
    p->SetEnabled(true);
    engine.Frame(0.005f);  // no physics step yet
    // Start was put off while the component was disabled and runs in its first enabled frame,
    // after OnEnable.
    EXPECT_EQ(Events(), (Seq{"d.OnEnable", "d.Start", "d.Update", "d.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    // Destroys its victim from inside Update and reads the reference straight after, when it must
    // still be set. It logs nothing, so the list holds the victim's calls alone, and it needs no
    // registration because it is added by type, not by name.
    struct Killer : Component {
        Ref<GameObject> victim;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            ::Destroy(victim.get());
            sawVictimAfterDestroy = victim.get() != nullptr;
        }
    };
    Probe* v = MakeProbe("v");
    auto* k = GameObject::Create("killer")->AddComponent<Killer>();
    k->victim = v->gameObject();
    // A Ref turns false once its object is gone, which a raw pointer could not show.
    Ref<GameObject> victim = v->gameObject();
    Events().clear();
    engine.Frame(0.01f);
    EXPECT_TRUE(k->sawVictimAfterDestroy);
    EXPECT_FALSE(victim);
    // The victim still ran its own LateUpdate in that frame, then went away.
    EXPECT_EQ(Events(), (Seq{"v.Start", "v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyAfterDelayWaitsForScaledTime) {
    Probe* v = MakeProbe("late");
    Ref<GameObject> ref = v->gameObject();
    ::Destroy(v->gameObject(), 0.5f);
    Frames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    // Now 26 frames, 0.52 s in all, just past the 0.5 s delay.
    Frames(6, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndNullsReferences) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    Ref<GameObject> childRef = child;
    Ref<Transform> childT = child->transform();
    // Takes effect before it returns, so the references can be checked without running a frame.
    // Only the parent is passed; the child and its Transform go with it.
    DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childT);
}

namespace {
// One table row: the unscaled frame length, the time scale, and the steps expected of each frame
// in turn. The length of expectedSteps also sets how many frames are run.
struct StepCase {
    float frameTime;
    float timeScale;
    std::vector<int> expectedSteps;
};
}  // namespace

class PhysicsStepCount : public WorldTest, public ::testing::WithParamInterface<StepCase> {};

// Frame returns the number of physics steps it ran. Time left over carries into the next frame: at
// 1/60 s the first frame has 0.0167 s and runs none, the second has 0.0333 s, runs one and keeps
// 0.0133 s.
TEST_P(PhysicsStepCount, FollowsTheAccumulatedScaledTime) {
    const StepCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    std::vector<int> steps;
    for (size_t i = 0; i < c.expectedSteps.size(); ++i) steps.push_back(engine.Frame(c.frameTime));
    EXPECT_EQ(steps, c.expectedSteps);
}

// In the capped row, 1/3 s gives 16 steps with 0.0133 s left; the next frame then has 0.3467 s for
// 17 steps and leaves 0.0067 s, which again makes 17. At half speed each frame adds 0.01 s, so
// every second one steps.
INSTANTIATE_TEST_SUITE_P(
    FrameTimes, PhysicsStepCount,
    ::testing::Values(StepCase{0.02f, 1, {1, 1, 1}},               // one step per frame
                      StepCase{1.0f / 60, 1, {0, 1, 1, 1, 1, 1}},  // 60 fps: 5 steps in 6 frames
                      StepCase{0.1f, 1, {5, 5}},                   // slow frames catch up
                      StepCase{1.0f, 1, {16, 17, 17}},             // capped at 1/3 s per frame
                      StepCase{0.02f, 0, {0, 0, 0}},               // paused
                      StepCase{0.02f, 2, {2, 2}},                  // double speed
                      StepCase{0.02f, 0.5f, {0, 1, 0, 1}}));

namespace {
// Each waiting routine sets its flag just after its wait, so a test can see from outside how far
// it got.
class Waiter : public Component {
public:
    bool scaledDone = false, unscaledDone = false, conditionDone = false;
    bool gate = false;
    int frameTicks = 0;
    Task Scaled() {
        co_await WaitForSeconds(0.5f);
        scaledDone = true;
    }
    Task Unscaled() {
        co_await WaitForSecondsRealtime(0.5f);
        unscaledDone = true;
    }
    Task Condition() {
        co_await WaitUntil([this] { return gate; });
        conditionDone = true;
    }
    // Has no end of its own and stops only with its owner. It counts before it waits, so the first
    // tick comes at the start, not a frame later.
    Task Ticker() {
        for (;;) {
            ++frameTicks;
            co_await NextFrame();
        }
    }
    // Unscaled begins only when Scaled has finished, so the two waits add up instead of
    // overlapping.
    Task Nested() {
        co_await Scaled();
        co_await Unscaled();
    }
};
}  // namespace

TEST_F(WorldTest, ScaledWaitsFreezeAtTimeScaleZeroWhileUnscaledOnesGoOn) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Scaled());
    w->StartCoroutine(w->Unscaled());
    // Set after both routines have begun to wait, so a wait already under way must freeze too.
    Time::SetTimeScale(0);
    Frames(60);  // one real second
    EXPECT_FALSE(w->scaledDone);
    EXPECT_TRUE(w->unscaledDone);
    Time::SetTimeScale(1);
    // 31 frames of 1/60 s are about 0.517 s, one frame more than the wait, which leaves room for
    // rounding.
    Frames(31);
    EXPECT_TRUE(w->scaledDone);
}

TEST_F(WorldTest, RoutinesResumeOncePerFrameAndEndWithTheirComponent) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Ticker());
    EXPECT_EQ(w->frameTicks, 1);  // runs to its first wait at once
    Frames(3);
    EXPECT_EQ(w->frameTicks, 4);
    w->StartCoroutine(w->Condition());
    Frames(2);
    EXPECT_FALSE(w->conditionDone);
    w->gate = true;
    // The condition is looked at again in the next frame, so one frame is enough once the gate is
    // open.
    Frames(1);
    EXPECT_TRUE(w->conditionDone);
    DestroyImmediate(w->gameObject());
    Frames(3);  // a destroyed owner's routine never resumes (ASan would catch it)
}

TEST_F(WorldTest, NestedRoutinesRunInSequenceAndStopWhenTheObjectIsDeactivated) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Nested());
    Frames(31);
    EXPECT_TRUE(w->scaledDone);
    EXPECT_FALSE(w->unscaledDone);
    // Scaled is over and Unscaled has only just begun. The 60 frames that follow would be ample
    // for it to finish if it still ran.
    w->gameObject()->SetActive(false);
    Frames(60);
    EXPECT_FALSE(w->unscaledDone);
}

TEST_F(WorldTest, DelayedCallsFireOnScaledTimeAndCanBeCancelled) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    int fired = 0, repeated = 0;
    w->Invoke([&] { ++fired; }, 0.1f, "once");
    w->InvokeRepeating([&] { ++repeated; }, 0.0f, 0.1f, "tick");
    Frames(10, 0.02f);  // 0.2 s
    EXPECT_EQ(fired, 1);
    // Calls fall due at about 0, 0.1 and 0.2 s; asking for two leaves room for rounding at the end
    // of the span.
    EXPECT_GE(repeated, 2);
    w->CancelInvoke("tick");
    int before = repeated;
    Frames(10, 0.02f);
    EXPECT_EQ(repeated, before);
    // "once" has fired and "tick" is cancelled, so nothing is pending.
    EXPECT_FALSE(w->IsInvoking());
}

// The list-filling form answers as the returning one does, over whatever the list held before, so a
// caller can keep one list from frame to frame.
TEST_F(WorldTest, ComponentsInChildrenFillAKeptListInHierarchyOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* shown = GameObject::Create("shown");
    GameObject* hidden = GameObject::Create("hidden");
    GameObject* below = GameObject::Create("below");
    shown->transform()->SetParent(root->transform());
    hidden->transform()->SetParent(root->transform());
    below->transform()->SetParent(shown->transform());
    for (GameObject* go : {root, shown, hidden, below}) go->AddComponent<Probe>()->label = go->name;
    below->AddComponent<Probe>()->label = "below2";
    hidden->SetActive(false);
    auto labels = [](const std::vector<Probe*>& list) {
        std::vector<std::string> out;
        for (const Probe* p : list) out.push_back(p->label);
        return out;
    };
    std::vector<Probe*> kept = root->GetComponentsInChildren<Probe>(true);  // stale content to replace
    // The pass without inactive objects comes first, while the list still holds five entries from
    // the full search; a leftover fifth would show against the four expected.
    for (bool includeInactive : {false, true}) {
        root->GetComponentsInChildren(kept, includeInactive);
        EXPECT_EQ(labels(kept), labels(root->GetComponentsInChildren<Probe>(includeInactive)));
    }
    root->GetComponentsInChildren(kept);
    // Depth first: below, under shown, comes before root's second child hidden. Two probes on one
    // object keep the order in which they were added.
    EXPECT_EQ(labels(kept), (std::vector<std::string>{"root", "shown", "below", "below2"}));
    root->GetComponentsInChildren(kept, true);
    EXPECT_EQ(labels(kept), (std::vector<std::string>{"root", "shown", "below", "below2", "hidden"}));
}
