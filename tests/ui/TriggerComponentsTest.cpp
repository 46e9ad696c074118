/*
 * Covers small components that wait, relay events, switch actions, or move and turn their object.
 * The usual path is to add the component to a new object, attach counting listeners or set a
 * target, advance the stepped world by frames or seconds, and read the counter or transform. Where
 * enabling starts the work, the object stays inactive until listeners and settings are in place,
 * because an event raised earlier would go uncounted.
 */
#include <gtest/gtest.h>

#include "helpers/TestWorld.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "ui/ActionChanger.h"
#include "ui/AllAction.h"
#include "ui/AnimationTrigger.h"
#include "ui/DelayAction.h"
#include "ui/EnableTrigger.h"
#include "ui/MoveToTarget.h"
#include "ui/RotateObject.h"
#include "ui/UpdatePosition.h"

namespace {

// Adds nothing to the stepped world; it gives these tests a suite name of their own.
class TriggerComponentsTest : public SteppedWorldTest<20000> {};
}  // namespace

TEST_F(TriggerComponentsTest, AllActionRaisesStartOnceAndEnableDisableEachTime) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto* a = go->AddComponent<AllAction>();
    int starts = 0, enables = 0, disables = 0;
    a->onStart.AddListener([&] { ++starts; });
    a->onEnable.AddListener([&] { ++enables; });
    a->onDisable.AddListener([&] { ++disables; });
    go->SetActive(true);
    engine.Frame(kFrame);
    // Off and on again with no frame between: both events must still be raised, while start must
    // not come a second time.
    go->SetActive(false);
    go->SetActive(true);
    engine.Frame(kFrame);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(enables, 2);
    EXPECT_EQ(disables, 1);
    // The listeners refer to this function's local counters, so the object is destroyed while
    // those still exist.
    DestroyImmediate(go);  // its disable event still reaches the counters above
    EXPECT_EQ(disables, 2);
}

TEST_F(TriggerComponentsTest, EnableTriggerDelayedEventUsesGameTime) {
    GameObject* go = GameObject::Create("a");
    auto* t = go->AddComponent<EnableTrigger>();
    int fired = 0;
    t->onDelayedEvent.AddListener([&] { ++fired; });
    t->SetEvent(1.0f);
    engine.time().timeScale = 0;
    // Two seconds pass with the game paused, and a timer on real time would have fired by then.
    // Afterwards 0.9 s is short of the 1 s delay, and 0.9 + 0.2 = 1.1 s is past it.
    Run(2.0f);
    EXPECT_EQ(fired, 0);
    engine.time().timeScale = 1;
    Run(0.9f);
    EXPECT_EQ(fired, 0);
    Run(0.2f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TriggerComponentsTest, DelayedCallsEndWithTheirComponent) {
    GameObject* go = GameObject::Create("a");
    auto* t = go->AddComponent<EnableTrigger>();
    int fired = 0;
    t->onDelayedEvent.AddListener([&] { ++fired; });
    t->SetEvent(0.5f);
    // The component alone is destroyed and its object lives on, so the pending call has to be tied
    // to the component.
    Destroy(t);
    Run(1.0f);
    EXPECT_EQ(fired, 0);
}

TEST_F(TriggerComponentsTest, DelayActionFiresAfterEachEnable) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto* d = go->AddComponent<DelayAction>();
    // Set while the object is inactive, because enabling it starts the wait.
    d->delay = 0.5f;
    int fired = 0;
    d->onAction.AddListener([&] { ++fired; });
    go->SetActive(true);
    Run(0.4f);
    EXPECT_EQ(fired, 0);
    Run(0.2f);
    EXPECT_EQ(fired, 1);
    go->SetActive(false);
    go->SetActive(true);
    // The second enable waits again; 0.6 s covers the 0.5 s delay and takes the count from 1 to 2.
    Run(0.6f);
    EXPECT_EQ(fired, 2);
}

TEST_F(TriggerComponentsTest, AnimationTriggerRelaysByName) {
    GameObject* go = GameObject::Create("a");
    auto* t = go->AddComponent<AnimationTrigger>();
    int one = 0, two = 0;
    t->onTrigger1.AddListener([&] { ++one; });
    t->onTrigger2.AddListener([&] { ++two; });
    // The methods are looked up by string, so renaming one breaks its callers without a compile
    // error. One call against two would show the events being swapped.
    EXPECT_TRUE(CallMethodByName(t, "Trigger1", {}));
    EXPECT_TRUE(CallMethodByName(t, "Trigger2", {}));
    EXPECT_TRUE(CallMethodByName(t, "Trigger2", {}));
    EXPECT_EQ(one, 1);
    EXPECT_EQ(two, 2);
}

TEST_F(TriggerComponentsTest, ActionChangerClickRaisesTheChosenAction) {
    GameObject* go = GameObject::Create("button");
    auto* button = go->AddComponent<Button>();
    auto* changer = go->AddComponent<ActionChanger>();
    changer->nextActions.resize(2);
    int first = 0, second = 0;
    changer->nextActions[0].AddListener([&] { ++first; });
    changer->nextActions[1].AddListener([&] { ++second; });
    engine.Frame(kFrame);  // Start hooks the click
    // No action has been chosen yet, so this press raises the one at index 0.
    button->Press();
    changer->ChangeAction(1);
    button->Press();
    button->Press();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    LogCapture log;
    // With two slots the valid indexes are 0 and 1. The capture is opened before both calls, so
    // the message counts whichever of them writes it.
    changer->ChangeAction(5);
    button->Press();
    EXPECT_TRUE(log.Contains("no action 5"));
}

TEST_F(TriggerComponentsTest, MoveToTargetGlidesThenSwitchesOffAfterFiveSeconds) {
    GameObject* go = GameObject::Create("coin");
    GameObject* target = GameObject::Create("wallet");
    target->transform()->SetPosition(Vector3(10, 0, 0));
    auto* m = go->AddComponent<MoveToTarget>();
    m->target = target->transform();
    Run(1.0f);
    EXPECT_EQ(go->transform()->position().x, 0.0f);  // not started
    m->IsStarted = true;
    engine.Frame(kFrame);
    // The first frame covers 3 times the frame time as a share of the distance 10; for a frame of
    // 1/60 s that would be 0.5.
    EXPECT_NEAR(go->transform()->position().x, 10 * 3 * kFrame, 1e-4f);
    // The five seconds run from IsStarted. If the idle second before it counted, 1 + 4.9 s would
    // already have switched the component off.
    Run(4.9f);
    EXPECT_TRUE(m->enabled());
    Run(0.2f);
    EXPECT_FALSE(m->enabled());
}

TEST_F(TriggerComponentsTest, RotateObjectStepsHalfADegreePerFrame) {
    GameObject* go = GameObject::Create("spinner");
    go->AddComponent<RotateObject>();
    for (int i = 0; i < 20; ++i) engine.Frame(kFrame);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 10.0f, 1e-3f);
    // Twenty more steps of 0.5 degrees lead from 10 to 20, although these frames last 0.2 s.
    for (int i = 0; i < 20; ++i) engine.Frame(0.2f);  // per frame, whatever the frame time
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 20.0f, 1e-3f);
}

TEST_F(TriggerComponentsTest, UpdatePositionPinsToTheParent) {
    GameObject* parent = GameObject::Create("slot");
    parent->transform()->SetPosition(Vector3(3, 4, 5));
    GameObject* go = GameObject::Create("icon");
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<UpdatePosition>();
    // With the parent at (3, 4, 5) this offset puts the icon at (12, 13, 14). One frame must undo
    // the offset, the scale and the rotation together.
    go->transform()->SetLocalPosition(Vector3(9, 9, 9));
    go->transform()->SetLocalScale(Vector3(2));
    go->transform()->SetLocalEulerAngles(Vector3(0, 45, 0));
    engine.Frame(kFrame);
    EXPECT_EQ(go->transform()->position(), Vector3(3, 4, 5));
    EXPECT_EQ(go->transform()->localScale(), Vector3(1));
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 0.0f, 1e-4f);
}
