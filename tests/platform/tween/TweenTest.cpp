/*
 * Drives tweens through simulated time and checks the values they write. A typical test creates a
 * GameObject, starts a tween with chained setters, advances the world with Run and compares the
 * animated property with a value worked out by hand. Time adds up over successive Run calls, so a
 * later expectation depends on the steps before it. Tweens are found by their target through
 * static functions, and the expected values assume linear interpolation unless an ease is set.
 */
#include <gtest/gtest.h>

#include "helpers/TestWorld.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

class TweenTest : public SteppedWorldTest<100000> {};
}  // namespace

TEST_F(TweenTest, MovesFromStartToEndAndStops) {
    GameObject* go = GameObject::Create("a");
    bool done = false;
    Tween::MoveLocal(go, Vector3(10, 0, 0), 1.0f).SetFrom(Vector3(0)).SetOnComplete([&] { done = true; });
    Run(0.5f);
    EXPECT_NEAR(go->transform()->localPosition().x, 5.0f, 1e-3f);
    EXPECT_FALSE(done);
    // 1.1 s have now passed for a 1 s tween, so the value must be clamped to the target rather
    // than carried on to 11.
    Run(0.6f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10.0f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(Tween::IsTweening(go));
}

TEST_F(TweenTest, WithoutStartValueTheCurrentValueIsReadWhenTheDelayEnds) {
    GameObject* go = GameObject::Create("a");
    Tween::Scale(go, Vector3(3), 1.0f).SetDelay(0.5f);
    Run(0.3f);
    go->transform()->SetLocalScale(Vector3(2));  // changed during the delay: the tween starts here
    // 0.3 + 0.2 uses up the 0.5 s delay, and the next half second is half the tween: from 2 to 3
    // that gives 2.5. A start value read at creation would miss the change to 2.
    Run(0.2f);
    Run(0.5f);
    EXPECT_NEAR(go->transform()->localScale().x, 2.5f, 1e-3f);
}

TEST_F(TweenTest, DelayHoldsTheValueUntilItRunsOut) {
    GameObject* go = GameObject::Create("a");
    go->transform()->SetLocalPosition(Vector3(7, 0, 0));
    // The start value of 0 must not be written while the delay runs, so the object stays at 7
    // until then.
    Tween::MoveLocal(go, Vector3(10, 0, 0), 1.0f).SetFrom(Vector3(0)).SetDelay(0.5f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 7.0f);
    Run(0.6f);  // 0.5 s into the tween
    EXPECT_NEAR(go->transform()->localPosition().x, 5.0f, 1e-3f);
}

TEST_F(TweenTest, PingPongGoesThereAndComesBack) {
    GameObject* go = GameObject::Create("a");
    Tween::MoveLocal(go, Vector3(0, 4, 0), 1.0f).SetFrom(Vector3(0)).SetLoopPingPong();
    // One leg lasts the full duration, so the checks fall at the far end (1 s), halfway back (1.5
    // s), at the start (2 s) and halfway out again (2.5 s).
    Run(1.0f);
    EXPECT_NEAR(go->transform()->localPosition().y, 4.0f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(go->transform()->localPosition().y, 2.0f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(go->transform()->localPosition().y, 0.0f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(go->transform()->localPosition().y, 2.0f, 1e-3f);
    EXPECT_TRUE(Tween::IsTweening(go));  // without end
}

TEST_F(TweenTest, RestartJumpsBackToTheStart) {
    GameObject* go = GameObject::Create("a");
    Tween::MoveLocal(go, Vector3(0, 4, 0), 1.0f).SetFrom(Vector3(0)).SetLoopClamp();
    // Half a second into the second pass: 4 * 0.5 = 2.
    Run(1.5f);
    EXPECT_NEAR(go->transform()->localPosition().y, 2.0f, 1e-3f);
    Run(2.25f);
    EXPECT_TRUE(Tween::IsTweening(go));
}

TEST_F(TweenTest, LoopCountEndsTheRepeats) {
    GameObject* go = GameObject::Create("a");
    // The count is the number of repeats after the first pass. One repeat makes two legs, 2 s in
    // all, so the tween is over by 2.5 s.
    Tween::MoveLocal(go, Vector3(0, 4, 0), 1.0f).SetFrom(Vector3(0)).SetLoop(TweenLoop::PingPong, 1);
    Run(2.5f);
    EXPECT_FALSE(Tween::IsTweening(go));
    EXPECT_NEAR(go->transform()->localPosition().y, 0.0f, 1e-3f);  // ended on the way back
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    engine.time().timeScale = 0;
    Tween::MoveLocal(a, Vector3(1, 0, 0), 1.0f).SetFrom(Vector3(0)).SetIgnoreTimeScale(true);
    Tween::MoveLocal(b, Vector3(1, 0, 0), 1.0f).SetFrom(Vector3(0));
    Run(0.5f);
    EXPECT_NEAR(a->transform()->localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(b->transform()->localPosition().x, 0.0f);
    // The scaled tween made no progress during the pause, so its first half second begins here and
    // it reaches 0.5, not 1.
    engine.time().timeScale = 1;
    Run(0.5f);
    EXPECT_NEAR(b->transform()->localPosition().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, CancelStopsOnlyThatObjectsTweens) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Tween::MoveLocal(a, Vector3(1, 0, 0), 1.0f).SetFrom(Vector3(0));
    Tween::Scale(a, Vector3(2), 1.0f);
    Tween::MoveLocal(b, Vector3(1, 0, 0), 1.0f).SetFrom(Vector3(0));
    Run(0.5f);
    // Both tweens of a, the move and the scale, have to go for IsTweening(a) to turn false, while
    // b runs on to 0.5 + 0.3 = 0.8.
    Tween::Cancel(a);
    Run(0.3f);
    EXPECT_NEAR(a->transform()->localPosition().x, 0.5f, 1e-3f);  // stays where it was
    EXPECT_NEAR(b->transform()->localPosition().x, 0.8f, 1e-3f);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(b));
}

TEST_F(TweenTest, DestroyedTargetEndsItsTween) {
    GameObject* a = GameObject::Create("a");
    Tween::MoveLocal(a, Vector3(1, 0, 0), 1.0f);
    Destroy(a);
    Run(0.3f);
    // Count covers the tweens of all objects, so zero means the entry itself is gone and not just
    // skipped.
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, UiPropertiesFollowTheirComponents) {
    GameObject* go = GameObject::Create("panel");
    auto* rt = go->AddComponent<RectTransform>();
    auto* img = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    GameObject* label = GameObject::Create("label");
    label->transform()->SetParent(go->transform(), false);
    auto* text = label->AddComponent<Text>();

    // Four tweens share one target but write to different places: the image colour, the text
    // colour, the group alpha and the rectangle size. Halfway through, alpha goes from 1 to 0.5,
    // red from 0 to 0.5 and the width from 100 to 200.
    Tween::ColorTo(go, Color(0, 0, 0, 0), 1.0f).SetFrom(Color(1, 1, 1, 1));
    Tween::TextColor(go, Color(1, 0, 0, 1), 1.0f).SetFrom(Color(0, 0, 0, 1));  // the child's text
    Tween::CanvasAlpha(go, 0.0f, 1.0f).SetFrom(1.0f);
    Tween::Size(go, Vector2(300, 50), 1.0f).SetFrom(Vector2(100, 50));
    Run(0.5f);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(text->color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta().x, 200.0f, 1e-2f);
}

TEST_F(TweenTest, ColourOfAnObjectWithoutGraphicIsItsRendererTint) {
    GameObject* go = GameObject::Create("mesh");
    auto* r = go->AddComponent<MeshRenderer>();
    // With no UI graphic on the object, the colour goes to the mesh renderer. The run ends exactly
    // at the duration, so the end colour can be compared without a tolerance.
    Tween::ColorTo(go, Color(0, 0, 0, 1), 1.0f).SetFrom(Color(1, 1, 1, 1));
    Run(1.0f);
    EXPECT_EQ(r->tint, Color(0, 0, 0, 1));
}

TEST_F(TweenTest, MissingComponentIsLoggedAndNothingRuns) {
    // Must exist before the tween call below, because the message is logged during that call.
    LogCapture log;
    GameObject* go = GameObject::Create("bare");
    // SetFrom is chained although no tween was started, so the setters have to accept a handle
    // that is not alive.
    TweenHandle h = Tween::CanvasAlpha(go, 0.0f, 1.0f).SetFrom(1.0f);
    EXPECT_FALSE(h.IsAlive());
    EXPECT_TRUE(log.Contains("tween: bare has no canvas group to animate"));
    Run(0.2f);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, RotationBlendsEulerAngles) {
    GameObject* go = GameObject::Create("a");
    Tween::RotateLocal(go, Vector3(0, 0, 90), 1.0f).SetFrom(Vector3(0));
    Run(0.5f);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 45.0f, 1e-2f);
}

TEST_F(TweenTest, ValueTweenFeedsItsCallbackAndEasing) {
    GameObject* go = GameObject::Create("a");
    float seen = -1;
    // Quadratic ease-in squares the progress: at half time 0.5 * 0.5 * 100 = 25, where a linear
    // tween would give 50. The initial -1 would remain if the callback did not run.
    Tween::Value(go, 0, 100, 1.0f, [&](float v) { seen = v; }).SetEase(Ease::EaseInQuad);
    Run(0.5f);
    EXPECT_NEAR(seen, 25.0f, 1e-2f);
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
    GameObject* go = GameObject::Create("a");
    // The second tween is started from inside the completion callback, so the tween update has to
    // cope with an addition while it is reporting an end. It has no start value and therefore
    // continues from (1, 0, 0). Both take 0.5 s, so 1.2 s covers the chain.
    Tween::MoveLocal(go, Vector3(1, 0, 0), 0.5f).SetFrom(Vector3(0)).SetOnComplete([go] {
        Tween::MoveLocal(go, Vector3(1, 1, 0), 0.5f);
    });
    Run(1.2f);
    EXPECT_NEAR(go->transform()->localPosition().y, 1.0f, 1e-3f);
}
