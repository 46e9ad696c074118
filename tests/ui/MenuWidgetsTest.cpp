/*
 * Exercises menu widgets on a 1920 x 1080 test canvas: swipes, colour and picture fades, positions
 * that depend on the screen setting, the hover box and the quit popup. A test adds the component,
 * fills in its fields, then feeds it input or calls it, steps frames and reads what came of it.
 * Time moves on through frames alone, so a fade can be caught midway. The screen setting and
 * orientation are global, so the tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTestHelpers.h"
#include "state/StaticData.h"
#include "ui/BackgroundChanger.h"
#include "ui/BackgroundHelper.h"
#include "ui/ColorChanger.h"
#include "ui/HoverInstance.h"
#include "ui/PopupManager.h"
#include "ui/PopupUIHelper.h"
#include "ui/ScreenType.h"
#include "ui/ScreenTypeOverride.h"
#include "ui/Swiper.h"

using namespace uitest;

namespace {
class MenuWidgetsTest : public UiWorldTest {
protected:
    // Frames are 1/60 s long: 9 of them make 0.15 s and 120 make 2 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    std::shared_ptr<Sprite> SpriteOf(const std::string& path) { return Resources::Load<Sprite>(path); }
};
}  // namespace

// Each direction fires at most once while the button is held, though one drag may fire both;
// releasing and pressing again makes them ready anew.
TEST_F(MenuWidgetsTest, SwiperFiresEachDirectionOncePerDrag) {
    auto* swiper = MakeImage(canvas, "Swipe", {0, 0}, {800, 400})->gameObject()->AddComponent<Swiper>();
    int left = 0, right = 0;
    swiper->onSwipeLeft.AddListener([&] { ++left; });
    swiper->onSwipeRight.AddListener([&] { ++right; });
    // The middle of the screen, and so of the 800 x 400 swipe area.
    Vector2 c(960, 540);
    Input::SetMousePosition(c);
    Input::SetMouseButton(0, true);
    // The press gets a frame of its own before the pointer moves, so that the drag has a starting
    // point to be measured from.
    Frame();
    for (int x : {20, 60, 120, 200}) {  // right, further right: one event
        Input::SetMousePosition(c + Vector2(float(x), 0));
        Frame();
    }
    for (int x : {100, -30, -150}) {  // back past the start: left fires once too
        Input::SetMousePosition(c + Vector2(float(x), 0));
        Frame();
    }
    Input::SetMouseButton(0, false);
    Frame();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 1);
    Input::SetMouseButton(0, true);  // a new drag may fire again
    Frame();
    Input::SetMousePosition(c + Vector2(-400, 0));
    Frame();
    Input::SetMouseButton(0, false);
    Frame();
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 1);
}

TEST_F(MenuWidgetsTest, ColorChangerFadesOverASecondAndRestsWhenDisabled) {
    Image* img = MakeImage(canvas, "Glow", {0, 0}, {100, 100});
    auto* changer = canvas->AddComponent<ColorChanger>();
    changer->targetImaget = img;
    changer->colors = {Color(1, 1, 1, 1), Color(1, 0, 0, 1)};
    changer->ChangeColor(1);
    Frames(15);
    EXPECT_LT(img->color.g, 0.5f);  // ease-out: most of the way after a quarter second
    EXPECT_GT(img->color.g, 0.01f);
    // 65 frames in all, just over the one second the fade lasts.
    Frames(50);
    EXPECT_NEAR(img->color.g, 0, 1e-3f);
    changer->ChangeColor(7);  // no such colour: ignored
    changer->ChangeColor(0);
    Frames(10);
    // The fade back to white has had 10 of its 60 frames. Disabling puts the exact colour in place
    // at once and leaves no tween behind on the image.
    changer->SetEnabled(false);
    EXPECT_EQ(img->color, Color(1, 1, 1, 1));
    EXPECT_FALSE(Tween::IsTweening(img->gameObject()));
}

// Holds two full-screen images, the front one made later and so drawn over the back one. A fade
// shows the new picture on the front image by raising its group's alpha, then hands it to the back
// image and clears the front.
class BackgroundChangerTest : public MenuWidgetsTest {
protected:
    void SetUp() override {
        MenuWidgetsTest::SetUp();
        back = MakeImage(canvas, "Back", {0, 0}, {1920, 1080});
        front = MakeImage(canvas, "Front", {0, 0}, {1920, 1080});
        changer = canvas->AddComponent<BackgroundChanger>();
        changer->defaultSprite.Set(SpriteOf("UI/Menu/background"));
        changer->backgorund1 = back;
        changer->backgorund2 = front;
        changer->backgroundCanvasBack = back->gameObject()->AddComponent<CanvasGroup>();
        changer->backgroundCanvas = front->gameObject()->AddComponent<CanvasGroup>();
        // After this frame the back image shows defaultSprite, which is the state the tests start
        // from.
        Frame();
        garage = SpriteOf("Tracks/Sprites/desert_storm_1");
        career = SpriteOf("Tracks/Sprites/forest_trophy_1");
    }
    float FrontAlpha() const { return changer->backgroundCanvas->alpha; }
    Image *back = nullptr, *front = nullptr;
    BackgroundChanger* changer = nullptr;
    std::shared_ptr<Sprite> garage, career;
};

TEST_F(BackgroundChangerTest, CrossFadeEndsWithTheBackImageOnTheNewSprite) {
    EXPECT_EQ(back->sprite.get(), changer->defaultSprite.get());
    changer->SetBackground(garage);
    EXPECT_EQ(front->sprite.get(), garage.get());
    // The front takes the new picture while fully clear, so the call itself changes nothing on
    // screen.
    EXPECT_FLOAT_EQ(FrontAlpha(), 0);
    Frames(9);                      // 0.15 s
    EXPECT_GT(FrontAlpha(), 0.2f);  // eased: 1 - 0.96^steps
    EXPECT_LT(FrontAlpha(), 0.95f);
    EXPECT_EQ(back->sprite.get(), changer->defaultSprite.get());
    Frames(120);
    EXPECT_FALSE(changer->fading());
    EXPECT_EQ(back->sprite.get(), garage.get());
    // Once the back image has the new picture, the front can go clear without a visible change,
    // ready for the next fade.
    EXPECT_FLOAT_EQ(FrontAlpha(), 0);
}

TEST_F(BackgroundChangerTest, SameSpriteAgainDoesNothingEvenMidFadeAndAnotherStartsOver) {
    changer->SetBackground(garage);
    Frames(9);
    float mid = FrontAlpha();
    changer->SetBackground(garage);
    // A restarted fade would have put the alpha back to 0 here.
    EXPECT_FLOAT_EQ(FrontAlpha(), mid);
    changer->SetBackground(career);  // mid-fade: from a clear front, the garage picture behind
    EXPECT_FLOAT_EQ(FrontAlpha(), 0);
    EXPECT_EQ(back->sprite.get(), garage.get());
    Frames(120);
    EXPECT_EQ(back->sprite.get(), career.get());
    // Going back to the default picture is a fade too, so it needs the same time to finish.
    changer->ResetBackground();
    Frames(120);
    EXPECT_EQ(back->sprite.get(), changer->defaultSprite.get());
}

TEST_F(BackgroundChangerTest, SecondStyleFadesTheBackOutAndRestoresIt) {
    auto* helper = canvas->AddComponent<BackgroundHelper>();
    helper->backgroundChanger = changer;
    helper->backgroundSprite.Set(career);
    changer->SetBackground2(garage);
    Frames(9);
    // In this style the two alphas add up to 1 during the fade: a front at 0.3 means a back at
    // 0.7.
    EXPECT_NEAR(changer->backgroundCanvasBack->alpha, 1 - FrontAlpha(), 1e-5f);
    Frames(120);
    // The back has to end fully opaque, since it now carries the new picture and the front is
    // clear.
    EXPECT_FLOAT_EQ(changer->backgroundCanvasBack->alpha, 1);
    // The helper holds a picture of its own and passes it to the changer, so no argument is
    // needed.
    helper->Setbackground();
    Frames(120);
    EXPECT_EQ(back->sprite.get(), career.get());
}

TEST_F(MenuWidgetsTest, ScreenTypeMovesOnlyForItsOwnOrientation) {
    struct Case {
        int setting;
        ScreenOrientation screen;
        Vector2 expected;
    };
    const Vector2 p0(0, 0), p1(100, 0), p2(200, 50);
    // In LandscapeLeft the setting picks the entry of positions: 2 gives (200, 50).
    // LandscapeRight, or a setting beyond the three entries such as 9, gives (0, 0).
    for (const Case& c :
         {Case{2, ScreenOrientation::LandscapeLeft, p2}, Case{2, ScreenOrientation::LandscapeRight, p0},
          Case{1, ScreenOrientation::LandscapeLeft, p1}, Case{9, ScreenOrientation::LandscapeLeft, p0},
          Case{0, ScreenOrientation::LandscapeLeft, p0}}) {
        // Starts at (-5, -5), which is none of the entries, so arriving at (0, 0) shows that the
        // position was really written.
        RectTransform* rt = MakeRect(canvas, "Moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {-5, -5}, {10, 10});
        // Inactive during set-up, because the setting is applied on enable: positions, setting and
        // orientation must all be in place before SetActive(true).
        rt->gameObject()->SetActive(false);
        auto* type = rt->gameObject()->AddComponent<ScreenType>();
        type->positions = {p0, p1, p2};
        StaticData::SetScreenType(c.setting);
        Screen::SetOrientation(c.screen);
        rt->gameObject()->SetActive(true);  // applies the setting when enabled
        EXPECT_EQ(rt->anchoredPosition(), c.expected)
            << "setting " << c.setting << " screen " << int(c.screen);
        DestroyImmediate(rt->gameObject());
    }
}

TEST_F(MenuWidgetsTest, ScreenTypeOverrideFollowsTheSettingAndTheTurningScreen) {
    RectTransform* rt = MakeRect(canvas, "Moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* type = rt->gameObject()->AddComponent<ScreenType>();
    type->positions = {{0, 0}, {100, 0}};
    StaticData::SetScreenType(1);
    // The override sits on the canvas, yet the position checked below is that of the separate
    // ScreenType object.
    auto* over = canvas->AddComponent<ScreenTypeOverride>();
    Frame();
    EXPECT_EQ(ScreenTypeOverride::instance.get(), over);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 0));
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    // 70 frames are about 1.17 s, enough for one check to fall within them.
    Frames(70);  // checked once a second
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 0));
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    StaticData::SetScreenType(0);
    over->SetScreen();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 0));
}

TEST_F(MenuWidgetsTest, HoverInstanceIsMadeOnceOnTheFirstCanvas) {
    // No hover object is set up here: the first call makes it, and the later call has to return
    // the same one.
    HoverInstance* h = HoverInstance::Instance();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->gameObject()->name, "Hover");
    EXPECT_EQ(h->transform()->parent(), canvas->transform());
    EXPECT_EQ(h->GetComponent<RectTransform>()->sizeDelta(), Vector2(500, 100));
    EXPECT_EQ(HoverInstance::Instance(), h);
}

TEST_F(MenuWidgetsTest, QuitPopupRaisesExitOrGoesBackToTheFirstTab) {
    auto* popups = canvas->AddComponent<PopupManager>();
    popups->popupTemplate = Resources::LoadTemplate("ui/Popup");
    auto* tabs = canvas->AddComponent<ButtonHelper>();
    // Three empty actions stand for three tabs, which makes index 2 a valid click.
    tabs->buttonActions.resize(3);
    Frames(40);
    // Starts away from the first tab, so that the return to index 0 after cancelling can be seen.
    tabs->OnClick(2);
    auto* quit = canvas->AddComponent<PopupUIHelper>();
    quit->title = "Are you sure want to quit?";
    quit->right = "Quit";
    quit->helper = tabs;
    int exits = 0;
    quit->onExit.AddListener([&] { ++exits; });

    quit->ShowQuit();
    Frame();
    Popup* p = popups->Topmost();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->title->text, "Are you sure want to quit?");
    EXPECT_EQ(p->rightText->text, "Quit");
    PressKey(Key::Escape);  // back = cancel
    EXPECT_EQ(tabs->lastIndex, 0);
    EXPECT_EQ(exits, 0);

    quit->ShowQuit();
    Frame();
    // The count carries on from the cancelled popup, which left it at 0, so the 1 comes from this
    // press alone.
    popups->Topmost()->sureButton->Press();
    EXPECT_EQ(exits, 1);
}
