/*
 * Exercises modal popups from the outside: a popup is opened through the manager, clicks, touches
 * and keys are fed in, and the counters confirms and cancels tell which answer ran and how often.
 * The usual order is to open, run a frame so that the popup can be hit, send input, and then read
 * the counters and spawnedPopups. Much of this guards one rule, that a popup gives a single answer
 * however much input arrives before it is gone. The last test swaps the manager built in SetUp for
 * the menus' own layer and counts sounds as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTestHelpers.h"
#include "ui/PopupManager.h"
#include "ui/SoundClick.h"

using namespace uitest;

namespace {
// Screen points of the two buttons, worked out from the screen centre (960, 540): confirm at
// (1170, 360), cancel at (750, 360). They must match the template's layout, so moving a button
// there means changing these too.
const Vector2 kSure(960 + 210, 540 - 180);
const Vector2 kCancel(960 - 210, 540 - 180);

// The shipped popup template under a scene's PopupManager; pointer and keys pushed per frame.
class PopupTest : public UiWorldTest {
protected:
    void SetUp() override {
        UiWorldTest::SetUp();
        manager = canvas->AddComponent<PopupManager>();
        manager->popupTemplate = Resources::LoadTemplate("ui/Popup");
        manager->container = canvas->transform();
        // A fatal failure in SetUp makes gtest skip the test body, so a template that does not
        // load is reported here and not as a string of odd failures later.
        ASSERT_TRUE(manager->popupTemplate);
    }
    // Opens a popup whose confirm action adds one to confirms. With withCancel its cancel action
    // adds one to cancels; without it an empty std::function is passed, which stands for "no
    // cancel action".
    Popup* Open(const std::string& text, bool withCancel = true) {
        Popup::Callback cancel;
        if (withCancel) cancel = [this] { ++cancels; };
        Popup* p = manager->Set(text, {[this] { ++confirms; }}, "Sure", cancel);
        Frame();  // laid out and hit-testable
        return p;
    }
    // Two fingers tapping the same point in one frame: two clicks in one event pass.
    void DoubleTapInOneFrame(Vector2 p) {
        // Different finger ids keep the taps apart as two pointers. Both go down in one frame and
        // both lift in the next, so the second click arrives before the popup has had a frame in
        // which to disappear. The empty list at the end clears the touches before a test goes on
        // to use the mouse.
        Input::SetTouches({{1, p, {0, 0}, TouchPhase::Began}, {2, p, {0, 0}, TouchPhase::Began}});
        Frame();
        Input::SetTouches({{1, p, {0, 0}, TouchPhase::Ended}, {2, p, {0, 0}, TouchPhase::Ended}});
        Frame();
        Input::SetTouches({});
        Frame();
    }
    PopupManager* manager = nullptr;
    int confirms = 0, cancels = 0;
};
}  // namespace

TEST_F(PopupTest, ShowsTheTextAndTheConfirmLabel) {
    Popup* p = Open("Are you sure want to buy this bike?");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->title->text, "Are you sure want to buy this bike?");
    EXPECT_EQ(p->rightText->text, "Sure");
    ASSERT_EQ(manager->spawnedPopups.size(), 1u);
    EXPECT_EQ(manager->Topmost(), p);
}

TEST_F(PopupTest, ConfirmsOnceWhateverClicksArriveBeforeItIsGone) {
    Open("Buy?");
    DoubleTapInOneFrame(kSure);
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(cancels, 0);
    Click(kSure);  // the popup is gone: nothing under the pointer any more
    EXPECT_EQ(confirms, 1);
    EXPECT_TRUE(manager->spawnedPopups.empty());
    // An empty list is not enough: the popup object itself must have left the scene.
    EXPECT_FALSE(FindObjectOfType<Popup>(true));
}

TEST_F(PopupTest, ConfirmFromCodeAndClickInOneFrameStillConfirmOnce) {
    Popup* p = Open("Buy?");
    p->sureButton->Press();  // keyboard Enter takes this road
    // No frame runs between the two presses, so the popup cannot count on being destroyed by now
    // and has to refuse the second press itself.
    p->sureButton->Press();
    EXPECT_EQ(confirms, 1);
}

TEST_F(PopupTest, CancelRunsItsActionOnceAndNeverTheConfirm) {
    Open("Quit?");
    DoubleTapInOneFrame(kCancel);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(confirms, 0);
    EXPECT_TRUE(manager->spawnedPopups.empty());
}

TEST_F(PopupTest, WithoutCancelActionTheCancelButtonOnlyCloses) {
    Popup* p = Open("Reset?", false);
    EXPECT_EQ(p->cancelButton->onClick.listenerCount(), 0);  // the template's close binding only
    Click(kCancel);
    EXPECT_EQ(confirms, 0);
    EXPECT_TRUE(manager->spawnedPopups.empty());
}

TEST_F(PopupTest, EscapeClosesTheTopmostPopupBeforeAnySceneBackAction) {
    int sceneBacks = 0;
    BackHandler sceneBack;
    // Registered before the popups and at Scene priority. The comma expression counts the call and
    // then returns true.
    sceneBack.Push(manager, BackPriority::Scene, [&] { return ++sceneBacks, true; });
    Open("first");
    int firstCancels = cancels;
    // This popup adds 10 where the one from Open adds 1, so the sum shows which was cancelled: 10
    // after one Escape, 11 after two. In the wrong order the first sum would be 1.
    Popup* second = manager->Set("second", {[] {}}, "Sure", [&] { cancels += 10; });
    Frame();
    PressKey(Key::Escape);
    EXPECT_EQ(cancels, firstCancels + 10);  // the newest went first
    // The popup may already be destroyed here, so its pointer is compared as an address and not
    // dereferenced.
    EXPECT_FALSE(second && manager->Topmost() == second);
    ASSERT_EQ(manager->spawnedPopups.size(), 1u);
    EXPECT_EQ(sceneBacks, 0);
    PressKey(Key::Escape);
    EXPECT_EQ(cancels, firstCancels + 11);
    EXPECT_TRUE(manager->spawnedPopups.empty());
    EXPECT_EQ(sceneBacks, 0);
    PressKey(Key::Escape);  // nothing open: the scene's own back
    EXPECT_EQ(sceneBacks, 1);
    EXPECT_EQ(confirms, 0);
}

TEST_F(PopupTest, MissingTemplateAsksNothingAndRunsNothing) {
    manager->popupTemplate = nullptr;
    // Set reports the failure by returning null, and the confirm action must not run in place of
    // the question that could not be asked.
    EXPECT_EQ(manager->Set("Buy?", {[this] { ++confirms; }}, "Sure", nullptr), nullptr);
    Frame();
    EXPECT_EQ(confirms, 0);
    EXPECT_TRUE(manager->spawnedPopups.empty());
}

TEST_F(PopupTest, KeyboardConfirmsWithEnterAndMovesToCancelWithLeft) {
    // The menu button sits at (960, 90), below the cancel button at (750, 360), so an unrestricted
    // search downwards could find it. It is selected first because closing the popup has to return
    // the selection to it.
    GameObject* before = MakeImage(canvas, "MenuButton", {0, -450}, {300, 100})->gameObject();
    before->AddComponent<Button>();
    EventSystem::current()->SetSelectedGameObject(before);
    Popup* p = Open("Buy?");
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), p->sureButton->gameObject());
    PressKey(Key::Left);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), p->cancelButton->gameObject());
    PressKey(Key::Down);  // the menu button under the backdrop is out of reach
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), p->cancelButton->gameObject());
    PressKey(Key::Return);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(confirms, 0);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), before);  // handed back

    // The first popup ended in a cancel, so confirms is still 0 and the 1 expected below belongs
    // to this second popup.
    Open("Buy?");
    PressKey(Key::Return);
    PressKey(Key::Return);  // the menu button has the selection again: not a second confirm
    EXPECT_EQ(confirms, 1);
}

TEST_F(PopupTest, TheMenusPopupLayerGivesEveryAnswerOneClickAtTheInterfaceVolume) {
    // Stored before the layer is created; the layer's audio source is expected to show 0.4 further
    // down.
    PlayerPrefs::SetFloat("VolumeUI", 0.4f);
    ::Destroy(manager);  // one popup manager per scene: the menus' own layer
    // Lets the old manager go before the layer brings its own, so that instance can name the new
    // one.
    Frame();
    GameObject* layer = Engine::Current()->Instantiate(Resources::LoadTemplate("ui/Popups"));
    ASSERT_NE(layer, nullptr);
    // Open works through this field, which holds the address of the destroyed component until it
    // is set again here.
    manager = layer->GetComponent<PopupManager>();
    ASSERT_EQ(PopupManager::instance.get(), manager);
    auto* click = layer->GetComponentInChildren<SoundClick>();
    auto* source = layer->GetComponentInChildren<AudioSource>();
    ASSERT_TRUE(click && source);
    Open("Buy?");
    // Opening a popup is silent; the sound belongs to the answer.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    Click(kSure);
    EXPECT_EQ(confirms, 1);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip.get(), click->clickClip.get());
    EXPECT_EQ(click->clicksPlayed(), 1);

    // Each way of answering clicks once: the cancel button, Escape, Enter on the confirm button,
    // and the cancel button of a popup that has no cancel action of its own.
    const struct {
        const char* how;
        bool withCancel;
        std::function<void()> answer;
    } cases[] = {{"cancel button", true, [&] { Click(kCancel); }},
                 {"escape", true, [&] { PressKey(Key::Escape); }},
                 {"enter", true, [&] { PressKey(Key::Return); }},
                 {"plain cancel button", false, [&] { Click(kCancel); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The count is taken before Open, so a sound on opening would also show up, as before + 2.
        int before = click->clicksPlayed();
        Open("Buy?", c.withCancel);
        c.answer();
        Frame();
        EXPECT_EQ(manager->Topmost(), nullptr);
        EXPECT_EQ(click->clicksPlayed(), before + 1);
    }
    PlayerPrefs::DeleteKey("VolumeUI");
}
