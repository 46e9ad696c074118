/*
 * Drives LeantweenEditor in a world stepped by hand: a test fills in animation records, calls
 * Play, runs engine frames, then reads transforms, UI components, the log or the live tweens. The
 * editor keeps names and animations in two lists, animNames and AnimMainDatas, matched by index,
 * so an entry must go into both. Play queues the work and the steps reach the tween system on a
 * later frame, so a frame has to run before results can be read. The last tests build their
 * objects from JSON instead, where fields and scene events take the place of the helper functions.
 */
#include <gtest/gtest.h>

#include "helpers/TestWorld.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/UIEvent.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/LeantweenEditor.h"

namespace {

// Covers the fields the steps here share; from and to values keep their defaults until a test sets
// them. The ease is linear so that expected values are plain fractions of the time: 0.5 s into a 1
// s step is halfway.
LeantweenDatabase Step(TargetAnimation type, float time, float delay = 0) {
    LeantweenDatabase s;
    s.typeOfAnimation = type;
    s.typeEase = Ease::Linear;
    s.time = time;
    s.delay = delay;
    return s;
}

// An animation named `name` with one target and its steps.
void AddAnimation(LeantweenEditor* ed, const std::string& name, GameObject* target,
                  std::vector<LeantweenDatabase> steps, RepeatType repeat = RepeatType::NONE) {
    // The name goes into animNames and into the record itself, and both lists grow by one, so
    // index i means the same animation in each.
    ed->animNames.push_back(name);
    LeantweenMainDataContainer anim;
    anim.animationName = name;
    LeantweenDatabaseContainer c;
    c.theObject = target;
    c.repeatType = repeat;
    c.data = std::move(steps);
    anim.data.push_back(std::move(c));
    ed->AnimMainDatas.push_back(std::move(anim));
}

class LeantweenEditorTest : public SteppedWorldTest<20000> {};
}  // namespace

TEST_F(LeantweenEditorTest, PlayChecksNameIndexAndActivity) {
    GameObject* go = GameObject::Create("panel");
    auto* ed = go->AddComponent<LeantweenEditor>();
    AddAnimation(ed, "show", go, {Step(TargetAnimation::SCALE, 1)});
    LogCapture log;
    ed->Play("missing");
    EXPECT_TRUE(log.Contains("NAMA ANIMASI TIDAK ADA"));
    log.Clear();
    ed->Play(1);  // equal to the number of animations
    EXPECT_TRUE(log.Contains("INDEX LEBIH"));
    log.Clear();

    // With the object inactive, a bad name and a bad index leave the log empty, so the activity
    // check has to come before the argument checks.
    go->SetActive(false);
    ed->Play("missing");
    ed->Play(5);
    ed->Play("show");
    EXPECT_TRUE(log.Lines().empty());
    // Steps start a frame after Play, so the tween count is read after time has passed; read at
    // once, it would be 0 even if "show" had been accepted.
    Run(0.2f);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(LeantweenEditorTest, StepsStartOneFrameAfterPlayAndDelaysMakeTheSequence) {
    GameObject* go = GameObject::Create("panel");
    auto* ed = go->AddComponent<LeantweenEditor>();
    LeantweenDatabase grow = Step(TargetAnimation::SCALE, 1.0f);
    grow.fromScale = Vector3(0);
    grow.toScale = Vector3(1);
    // The order comes from the delay alone: this step is started along with the scale step, begins
    // to move at 0.5 s and ends at 1.5 s.
    LeantweenDatabase slide = Step(TargetAnimation::MOVE, 1.0f, 0.5f);
    slide.fromPosition = Vector3(0);
    slide.toPosition = Vector3(100, 0, 0);
    AddAnimation(ed, "show", go, {grow, slide});

    ed->Play("show");
    // Play has created no tween yet; the two appear in the frame that follows.
    EXPECT_EQ(Tween::Count(), 0);
    engine.Frame(kFrame);
    EXPECT_EQ(Tween::Count(), 2);  // all steps started together
    Run(0.5f);
    // Half of a 1 s linear growth from 0 to 1. The tolerance of 0.03 leaves room for a small
    // offset in the start time.
    EXPECT_NEAR(go->transform()->localScale().x, 0.5f, 0.03f);
    EXPECT_NEAR(go->transform()->localPosition().x, 0.0f, 1e-3f);  // still in its delay
    Run(0.5f);
    // 1 s after the start, less the 0.5 s delay, is half of the move: 50 of 100 units. The
    // tolerance of 3 units equals 0.03 s of motion.
    EXPECT_NEAR(go->transform()->localPosition().x, 50.0f, 3.0f);
}

// The two kinds of step run on different clocks: the move ignores timeScale, while the wait before
// DISABLEOBJECT is counted in scaled time.
TEST_F(LeantweenEditorTest, TweenStepsRunAtTimeScaleZeroWhileDisableObjectWaitsForGameTime) {
    GameObject* go = GameObject::Create("panel");
    GameObject* badge = GameObject::Create("badge");
    auto* ed = go->AddComponent<LeantweenEditor>();
    LeantweenDatabase fade = Step(TargetAnimation::MOVE, 1.0f);
    fade.toPosition = Vector3(0, 10, 0);
    AddAnimation(ed, "pause", go, {fade});
    LeantweenDatabaseContainer hide;
    hide.theObject = badge;
    // With a time of 0, the 2 s delay is the whole length of this step.
    hide.data = {Step(TargetAnimation::DISABLEOBJECT, 0, 2.0f)};
    // Added to the same animation as a second target, so a single Play starts both containers.
    ed->AnimMainDatas[0].data.push_back(hide);

    engine.time().timeScale = 0;
    ed->Play("pause");
    Run(3.0f);
    // Three seconds of frames at timeScale 0 complete the 1 s move, yet none of the badge's 2 s
    // delay has been used up.
    EXPECT_NEAR(go->transform()->localPosition().y, 10.0f, 1e-3f);
    EXPECT_TRUE(badge->activeSelf());

    engine.time().timeScale = 1;
    // 1.9 s of game time falls short of the 2 s delay; the 0.2 s after the next check brings it to
    // 2.1 s.
    Run(1.9f);
    EXPECT_TRUE(badge->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(badge->activeSelf());
}

// Disabling the editor cancels the tweens on its own object and puts position, scale, rotation,
// size, colour and alpha back at once. A tween it started on another object carries on.
TEST_F(LeantweenEditorTest, DisablingMidAnimationRestoresRestStateAndCancelsOnlyItsOwnObject) {
    GameObject* go = GameObject::Create("panel");
    // Position (5, 6, 0) and scale 2 match neither end of the move and scale steps below, so a
    // tween that merely stopped at its start or finish would not pass for a restored rest state.
    go->transform()->SetLocalPosition(Vector3(5, 6, 0));
    go->transform()->SetLocalScale(Vector3(2));
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(Vector2(300, 80));
    auto* img = go->AddComponent<Image>();
    img->color = Color(0.2f, 0.4f, 0.6f, 1);
    auto* group = go->AddComponent<CanvasGroup>();
    group->alpha = 0.7f;
    GameObject* other = GameObject::Create("spinner");

    auto* ed = go->AddComponent<LeantweenEditor>();
    LeantweenDatabase bounce = Step(TargetAnimation::MOVE, 0.5f);
    bounce.fromPosition = Vector3(0);
    bounce.toPosition = Vector3(0, 50, 0);
    LeantweenDatabase pulse = Step(TargetAnimation::SCALE, 0.5f);
    pulse.fromScale = Vector3(1);
    pulse.toScale = Vector3(3);
    LeantweenDatabase tint = Step(TargetAnimation::COLOR, 0.5f);
    tint.toColor = Color(1, 0, 0, 1);
    LeantweenDatabase alpha = Step(TargetAnimation::CANVAS_ALPHA, 0.5f);
    alpha.toA = 0;
    LeantweenDatabase size = Step(TargetAnimation::RECT, 0.5f);
    size.toPosition = Vector3(10, 10, 0);
    LeantweenDatabase turn = Step(TargetAnimation::ROTATION, 0.5f);
    turn.toRotation = Vector3(0, 0, 90);
    AddAnimation(ed, "loop", go, {bounce, pulse, tint, alpha, size, turn}, RepeatType::PingPong);
    LeantweenDatabaseContainer spin;
    spin.theObject = other;
    // The repeat keeps this tween alive beyond its first 0.5 s, so it is still running when the
    // editor is disabled.
    spin.repeatType = RepeatType::CLAMP;
    LeantweenDatabase spinStep = Step(TargetAnimation::MOVE, 0.5f);
    spinStep.toPosition = Vector3(10, 0, 0);
    spin.data = {spinStep};
    ed->AnimMainDatas[0].data.push_back(spin);

    ed->Play("loop");
    // 0.7 s is beyond one 0.5 s pass, so the steps are in their ping-pong repeat. Without a repeat
    // they would have finished, and there would be no animation left to interrupt.
    Run(0.7f);
    ASSERT_TRUE(Tween::IsTweening(go));
    ed->SetEnabled(false);

    EXPECT_FALSE(Tween::IsTweening(go));
    EXPECT_TRUE(Tween::IsTweening(other));
    EXPECT_EQ(go->transform()->localPosition(), Vector3(5, 6, 0));
    EXPECT_EQ(go->transform()->localScale(), Vector3(2));
    // Compared by angle, since two quaternions of opposite sign describe the same rotation.
    EXPECT_NEAR(Quat::Angle(go->transform()->rotation(), Quat::Identity()), 0.0f, 1e-3f);
    EXPECT_EQ(rt->sizeDelta(), Vector2(300, 80));
    EXPECT_EQ(img->color, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_FLOAT_EQ(group->alpha, 0.7f);
    Run(0.3f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(5, 6, 0));  // nothing moves it afterwards
}

TEST_F(LeantweenEditorTest, DisablingStopsASequenceStillWaitingToStart) {
    GameObject* go = GameObject::Create("panel");
    GameObject* badge = GameObject::Create("badge");
    auto* ed = go->AddComponent<LeantweenEditor>();
    AddAnimation(ed, "hide", badge, {Step(TargetAnimation::DISABLEOBJECT, 0, 0.1f)});
    ed->Play(0);
    // Disabled in the same frame as Play, before the queued steps have started, so there is no
    // tween to cancel yet; the waiting sequence itself has to be stopped.
    ed->SetEnabled(false);
    // Runs well past the 0.1 s delay: a sequence that had survived would have hidden the badge by
    // now.
    Run(0.5f);
    EXPECT_TRUE(badge->activeSelf());
}

// A container without a target is logged and passed over, and the container after it in the same
// animation still starts.
TEST_F(LeantweenEditorTest, MissingTargetIsLoggedAndTheRestStillPlays) {
    GameObject* go = GameObject::Create("panel");
    auto* ed = go->AddComponent<LeantweenEditor>();
    AddAnimation(ed, "show", nullptr, {Step(TargetAnimation::SCALE, 1)});
    LeantweenDatabaseContainer real;
    real.theObject = go;
    LeantweenDatabase s = Step(TargetAnimation::MOVE, 0.1f);
    s.toPosition = Vector3(1, 2, 3);
    real.data = {s};
    ed->AnimMainDatas[0].data.push_back(real);
    LogCapture log;
    ed->Play("show");
    Run(0.5f);
    EXPECT_TRUE(log.Contains("Objek kosong"));
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
}

TEST_F(LeantweenEditorTest, PlaysAutomaticallyOnEveryEnable) {
    GameObject* go = GameObject::Create("panel");
    // Kept inactive while the fields are filled in, because the enable is what reads Otomatis and
    // animasiPlayed; they must be set before it happens.
    go->SetActive(false);
    auto* ed = go->AddComponent<LeantweenEditor>();
    ed->Otomatis = true;
    ed->animasiPlayed = "show";
    LeantweenDatabase s = Step(TargetAnimation::MOVE, 0.1f);
    s.toPosition = Vector3(0, 7, 0);
    AddAnimation(ed, "show", go, {s});
    go->SetActive(true);
    Run(0.3f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 7.0f);
    go->SetActive(false);  // back to rest
    // The rest position is back as soon as SetActive returns; no frame runs in between.
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 0.0f);
    go->SetActive(true);
    Run(0.3f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 7.0f);
}

TEST_F(LeantweenEditorTest, AuthoringOperations) {
    GameObject* go = GameObject::Create("panel");
    auto* ed = go->AddComponent<LeantweenEditor>();
    ed->AddAnimation();
    ed->AddAnimation();
    ASSERT_EQ(ed->AnimMainDatas.size(), 2u);
    ASSERT_EQ(ed->animNames.size(), 2u);
    ed->animNames[1] = "pop";
    ed->AddAnimationState(1);
    ASSERT_EQ(ed->AnimMainDatas[1].data.size(), 1u);
    // A new state starts out aimed at the editor's own object, without repeat and without steps.
    EXPECT_EQ(ed->AnimMainDatas[1].data[0].theObject.get(), go);
    EXPECT_EQ(ed->AnimMainDatas[1].data[0].repeatType, RepeatType::NONE);
    EXPECT_TRUE(ed->AnimMainDatas[1].data[0].data.empty());

    // Copies the last group, here "pop" with its single state, to the end of both lists, name
    // included.
    ed->DuplicateGroupAnimation();
    ASSERT_EQ(ed->AnimMainDatas.size(), 3u);
    EXPECT_EQ(ed->animNames[2], "pop");
    EXPECT_EQ(ed->AnimMainDatas[2].data.size(), 1u);
    ed->DeleteAnimationState(2);
    EXPECT_TRUE(ed->AnimMainDatas[2].data.empty());
    EXPECT_EQ(ed->AnimMainDatas[1].data.size(), 1u);  // the duplicate is its own record

    ed->DeleteAnimation();
    // One entry leaves each list, so names and animations stay matched.
    EXPECT_EQ(ed->AnimMainDatas.size(), 2u);
    EXPECT_EQ(ed->animNames.size(), 2u);
    ed->ClearAllAnimationAndCache();
    EXPECT_TRUE(ed->AnimMainDatas.empty());
    EXPECT_TRUE(ed->animNames.empty());
    ed->DeleteAnimation();  // nothing left: nothing happens
    EXPECT_TRUE(ed->AnimMainDatas.empty());
}

// A tile template as the shop and trophy screens use it: it plays its entrance by itself.
const char* kTileFile = R"({"objects": [{"name": "Tile", "components": [
  {"type": "LeantweenEditor", "fields": {
    "Otomatis": true, "animasiPlayed": "in", "animNames": ["in"],
    "AnimMainDatas": [{"animationName": "in", "data": [{"theObject": "Tile", "repeatType": 0, "data": [
      {"typeOfAnimation": 3, "typeEase": 1, "fromScale": [0, 0, 0], "toScale": [1, 1, 1], "time": 0.5, "delay": 0}
    ]}]}]}}]}]})";

// A copy plays its entrance by itself, but since steps start a frame later, a delay written
// straight after Instantiate is still picked up.
TEST_F(LeantweenEditorTest, StaggeredDelaySetRightAfterInstantiationTakesEffect) {
    auto roots = Resources::BuildObjects(nullptr, kTileFile, "tile.json");
    ASSERT_EQ(roots.size(), 1u);
    GameObject* tmpl = roots[0];
    const auto* loaded = tmpl->GetComponent<LeantweenEditor>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->AnimMainDatas.size(), 1u);
    // The file gives the step type as the number 3 and the target by the name "Tile"; loading
    // turns these into SCALE and a reference to the object itself.
    EXPECT_EQ(loaded->AnimMainDatas[0].data[0].data[0].typeOfAnimation, TargetAnimation::SCALE);
    EXPECT_EQ(loaded->AnimMainDatas[0].data[0].theObject.get(), tmpl);

    std::vector<GameObject*> tiles;
    for (int i = 0; i < 3; ++i) {
        GameObject* tile = engine.Instantiate(tmpl);
        // The delays are 0, 0.04 and 0.08 s. Each copy has its own records, so a write here leaves
        // the other tiles alone.
        tile->GetComponent<LeantweenEditor>()->AnimMainDatas[0].data[0].data[0].delay = i * 0.04f;
        tiles.push_back(tile);
    }
    // The copy's target is the copy itself, not the template.
    EXPECT_EQ(tiles[1]->GetComponent<LeantweenEditor>()->AnimMainDatas[0].data[0].theObject.get(), tiles[1]);
    // At 0.3 s the first tile is at about 0.6 and the last, 0.22 s into its growth, at about 0.44.
    // All three are still growing, so their differences show the delays.
    Run(0.3f);
    float s0 = tiles[0]->transform()->localScale().x;
    float s1 = tiles[1]->transform()->localScale().x;
    float s2 = tiles[2]->transform()->localScale().x;
    // Linear over 0.5 s: 0.04 s later is 0.08 less scale.
    EXPECT_NEAR(s0 - s1, 0.08f, 0.01f);
    EXPECT_NEAR(s1 - s2, 0.08f, 0.01f);
    // 0.8 s in total, beyond the 0.58 s at which the last tile finishes.
    Run(0.5f);
    for (GameObject* t : tiles) EXPECT_FLOAT_EQ(t->transform()->localScale().x, 1.0f);
    DestroyImmediate(tmpl);
}

// A panel whose trigger plays its animation by name when it is enabled, and a second call plays
// the closing one by index: the wiring scenes use.
const char* kPanelFile = R"({"objects": [{"name": "Panel", "components": [
  {"type": "LeantweenEditor", "fields": {"animNames": ["open", "close"],
    "AnimMainDatas": [
      {"animationName": "open", "data": [{"theObject": "Panel", "data": [
        {"typeOfAnimation": 1, "typeEase": 1, "toPosition": [0, 100, 0], "time": 0.2}]}]},
      {"animationName": "close", "data": [{"theObject": "Panel", "data": [
        {"typeOfAnimation": 6, "delay": 0.1}]}]}]}},
  {"type": "AllAction", "fields": {"onEnable": [{"target": "Panel:LeantweenEditor", "method": "Play", "arg": "open"}],
                                    "onStart": [{"target": "Panel:LeantweenEditor", "method": "PlayIndex", "arg": 7}]}}
]}]})";

TEST_F(LeantweenEditorTest, SceneEventsPlayByNameAndIndex) {
    // Capturing starts before activation, as the out-of-range message is logged while the scene
    // events fire.
    LogCapture log;
    auto roots = Resources::BuildObjects(&engine, kPanelFile, "panel.json");
    ASSERT_EQ(roots.size(), 1u);
    engine.Activate(roots[0]);
    GameObject* panel = roots[0];
    Run(0.3f);
    // The 0.2 s move still reaches its end, so the refused index from onStart did not interrupt
    // the animation onEnable began.
    EXPECT_NEAR(panel->transform()->localPosition().y, 100.0f, 1e-3f);
    EXPECT_TRUE(log.Contains("INDEX LEBIH"));  // onStart asked for animation 7
    EventArg close;
    // The argument states its kind, and an integer travels in i; index 1 is "close".
    close.kind = EventArg::Kind::Int;
    close.i = 1;
    EXPECT_TRUE(CallMethodByName(panel->GetComponent<LeantweenEditor>(), "PlayIndex", close));
    // The "close" step hides the panel after 0.1 s. That also disables the editor sitting on it,
    // which puts the panel back at y 0.
    Run(0.2f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_NEAR(panel->transform()->localPosition().y, 0.0f, 1e-3f);  // back at rest once hidden
}
