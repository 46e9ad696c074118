// The race HUD on a real track scene: texts, standings, arrow, pause and the scene changes.
#include <gtest/gtest.h>

#include <set>

#include "bike/MotocrossController.h"
#include "cameras/CameraController.h"
#include "cameras/TrackOpening.h"
#include "helpers/TestWorld.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ShadowProjector.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Toggle.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "race/SkipOpening.h"
#include "race/Top3Tab.h"
#include "state/DataResources.h"
#include "state/QualityData.h"
#include "state/QualityManager.h"
#include "state/SettingGameplay.h"
#include "state/StaticData.h"
#include "state/TrackProperties.h"
#include "ui/LeantweenEditor.h"
#include "ui/SoundClick.h"

namespace {
// Tests call Race first: race and hud stay null until it has run, and both point at objects of the
// loaded scene that the fixture does not own.
class RaceHud : public WorldTest {
protected:
    // A test that fails while paused leaves the time scale at 0. The destructor runs after a
    // failed assertion too, so the next test starts with running time and without the resources
    // loaded here.
    ~RaceHud() override {
        Time::SetTimeScale(1);
        Resources::Clear();
    }
    /// Loads a track scene as a career race with `riders` riders and skips the opening.
    void Race(const std::string& scene, int riders = 5, int laps = 2, bool skipOpening = true) {
        // The preferences go in before the scene loads, because the race is set up from them.
        // "lap" is stored one lower than the number of laps: 2 laps are stored as 1, and the race
        // adds the one again.
        PlayerPrefs::SetInt("opponents", riders);
        PlayerPrefs::SetInt("lap", laps - 1);
        StaticData::Instance()->isFreeRide = false;
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
        // The scene's objects get two frames to set themselves up before the managers and the
        // player are read from them.
        Frames(2);
        race = MotocrossRaceManager::instance.get();
        hud = MotocrossUIRaceManager::instance.get();
        ASSERT_NE(race, nullptr);
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->playerInfo);
        if (!skipOpening) return;
        // Skipping ends the fly-over at once, so a test does not have to wait for it before the
        // countdown.
        if (auto* skip = FindObjectOfType<SkipOpening>()) skip->Skip();
    }
    /// Frames as the window runs them: the key edges last one frame.
    void Steps(int n) {
        // The frame comes before EndFrame, so the game sees a key edge once before it is cleared.
        // Tests that press keys or buttons need this loop instead of plain Frames.
        for (int i = 0; i < n; ++i) {
            Frames(1);
            Input::EndFrame();
        }
    }
    // Takes two frames, one with the key down and one after its release, so a following Press of
    // the same key counts as a new edge.
    void Press(Key k) {
        Input::SetKey(k, true);
        Steps(1);
        Input::SetKey(k, false);
        Steps(1);
    }
    int Panels() { return int(FindObjectsOfType<SettingGameplay>(true).size()); }
    MotocrossRaceManager* race = nullptr;
    MotocrossUIRaceManager* hud = nullptr;
};
}  // namespace

// Race is told to leave the opening running. The distance from the camera to the grid tells the
// phases apart: over 10 during the flight, under 3 once it is skipped and the camera follows the
// player.
TEST_F(RaceHud, TheOpeningFliesOverTheTrackUntilAKeySkipsItAndThenTheCountdownStarts) {
    Race("TrackValley", 5, 2, false);
    auto* opening = FindObjectOfType<TrackOpening>();
    ASSERT_NE(opening, nullptr);
    const Vector3 grid = hud->playerInfo->transform()->position();
    Steps(60);
    EXPECT_FALSE(race->isReady);  // no countdown during the fly-over
    EXPECT_GT(Vec3::Distance(CameraController::instance->transform()->position(), grid), 10);
    int skipped = 0;
    // Counts the skip events, since the opening's final state alone would not show that the second
    // key raised another one.
    hud->onSkipOpening.AddListener([&] { ++skipped; });
    Press(Key::Space);
    Press(Key::Return);  // a second key skips nothing more
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(opening->finished());
    EXPECT_TRUE(race->isReady);
    EXPECT_LT(Vec3::Distance(CameraController::instance->transform()->position(), grid),
              3);  // behind the player
    EXPECT_TRUE(CameraController::instance->enabled());
}

// The laps to go include the current one: lap 1 of 4 leaves 4 - 1 + 1 = 4, lap 3 leaves 2. On lap
// 4 of 4 the count gives way to the final text. The numbers are passed in, so the two-lap race
// loaded here does not matter.
TEST_F(RaceHud, LapTextsCountDownToTheFinalLap) {
    Race("TrackValley");
    EXPECT_EQ(hud->LapText(1, 4), "<i><size=40>4</size> to go  -  <i><size=40>1</size>/4");
    EXPECT_EQ(hud->LapText(3, 4), "<i><size=40>2</size> to go  -  <i><size=40>3</size>/4");
    EXPECT_EQ(hud->LapText(4, 4), "<size=29>Final Lap  </size>-  <i><size=40>4</size>/4");
}

// A static function, so no scene is loaded. 11 is the case that a rule on the last digit alone
// would turn into "11st".
TEST(RaceHudTexts, ResultPlacesTakeTheirOrdinalSuffix) {
    const std::pair<int, const char*> cases[] = {
        {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}};
    for (const auto& [place, text] : cases) EXPECT_EQ(MotocrossUIRaceManager::OrdinalPlace(place), text);
}

// Parts of a second are dropped, not rounded: 75.9 is one minute and 15.9 seconds, shown as 01:15.
// Negative and infinite times show as zero; an infinite float has no valid conversion to a whole
// number.
TEST(RaceHudTexts, TimesShowWholeMinutesAndSeconds) {
    EXPECT_EQ(MotocrossUIRaceManager::FormatTime(0), "00:00");
    EXPECT_EQ(MotocrossUIRaceManager::FormatTime(75.9f), "01:15");
    EXPECT_EQ(MotocrossUIRaceManager::FormatTime(-3), "00:00");
    EXPECT_EQ(MotocrossUIRaceManager::FormatTime(std::numeric_limits<float>::infinity()), "00:00");
}

TEST_F(RaceHud, TheTimerTextsWaitForTheStartAndTheBestLapForTheSecondLap) {
    Race("TrackValley");
    Frames(10);
    // Ten frames after the skip the countdown still runs, so the lap time is a placeholder.
    EXPECT_EQ(hud->currentTimeText->text, "LAP <i>--:--:---");
    EXPECT_EQ(hud->playerCurrentPositionText->text.find("<size=40>"), 0u);
    // Waits for the start for at most 8 seconds at 60 frames each. The bound makes a countdown
    // that never ends fail in the checks below instead of hanging the test.
    for (int i = 0; i < 60 * 8 && !hud->playerInfo->GetComponent<MotocrossController>()->isStarted; ++i)
        Frames(1);
    // Half a second into the lap the time still begins with 00:00, which the prefix check below
    // relies on.
    Frames(30);
    ASSERT_EQ(hud->playerInfo->currentLap, 1);
    // A best time needs a finished lap, so the dashes stay through the first one.
    EXPECT_EQ(hud->bestTimeText->text, "BEST <i>--:--:--");
    EXPECT_EQ(hud->currentTimeText->text.rfind("LAP <i>00:00:", 0), 0u) << hud->currentTimeText->text;
    EXPECT_EQ(hud->lapText->text, hud->LapText(1, 2));
}

// The frame the player's fresh bike takes over after a crash shows the same place and a running
// lap time, not an empty place and timer.
TEST_F(RaceHud, ThePlaceAndLapTimeStayShownThroughThePutBack) {
    Race("TrackValley");
    for (int i = 0; i < 60 * 8 && !hud->playerInfo->GetComponent<MotocrossController>()->isStarted; ++i)
        Steps(1);
    Steps(60);
    // Kept to notice the change of bikes: the put-back gives hud->playerInfo another object. Once
    // that has happened this pointer is only compared, not followed.
    MotocrossUserInfo* before = hud->playerInfo.get();
    const std::string place = hud->playerCurrentPositionText->text;
    // Place 0 stands for a rider without a standing. The check before the crash makes sure the
    // later ones start from a real place.
    ASSERT_EQ(place.find("<size=40>0</size>"), std::string::npos) << place;
    // Brings on the crash directly instead of riding into something. The loop below then allows 90
    // frames, a second and a half, for the fresh bike to take over.
    before->GetComponent<MotocrossController>()->SetupBody(true);
    for (int i = 0; i < 90 && hud->playerInfo.get() == before; ++i) {
        Steps(1);
        EXPECT_EQ(hud->currentTimeText->text.rfind("LAP <i>00:", 0), 0u) << hud->currentTimeText->text;
    }
    ASSERT_NE(hud->playerInfo.get(), before) << "the player was put back";
    // Looks at each of the first five frames by itself, because an empty text that lasts a single
    // frame would be missed by one check at the end.
    for (int i = 0; i < 5; ++i) {
        Steps(1);
        EXPECT_EQ(hud->playerCurrentPositionText->text.find("<size=40>0</size>"), std::string::npos)
            << i << " frames after: " << hud->playerCurrentPositionText->text;
        // Just the minutes are compared, as the seconds have moved on by now.
        EXPECT_EQ(hud->currentTimeText->text.rfind("LAP <i>00:", 0), 0u)
            << i << " frames after: " << hud->currentTimeText->text;
    }
}

TEST_F(RaceHud, FiveRidersStandingsReorderAtMostOncePerSecondOneRowPerRider) {
    Race("TrackValley", 5);
    ASSERT_EQ(hud->spawnedTop3.size(), 5u);
    std::set<int> ids;
    for (const auto& tab : hud->spawnedTop3) ids.insert(tab->Id());
    // A set drops duplicates, so with five rows and five different rider ids, equal sets mean that
    // no rider is missing or listed twice.
    EXPECT_EQ(ids, (std::set<int>{race->riderIds.begin(), race->riderIds.end()}));
    std::vector<int> last;
    // A start far in the past lets the first reorder pass at whatever time it comes: at 0.5 the
    // gap is already 10.5 seconds.
    double lastChange = -10, now = 0;
    int changes = 0;
    // Watches 40 seconds of racing and notes each row's sibling index after every frame. An order
    // that differs from the last frame's counts as one change, however many rows moved.
    for (int f = 0; f < 60 * 40; ++f) {
        Frames(1);
        now += 1 / 60.0;
        std::vector<int> order;
        for (const auto& tab : hud->spawnedTop3) order.push_back(tab->IndexSibling());
        if (!last.empty() && order != last) {
            // Slightly under a full second, because 60 added steps of 1/60 need not sum to exactly
            // 1.
            EXPECT_GE(now - lastChange, 0.99) << "reordered twice within a second";
            lastChange = now;
            ++changes;
        }
        last = order;
    }
    // Without a single change the limit above would pass without having been tested.
    EXPECT_GT(changes, 0);
    std::set<int> places(last.begin(), last.end());
    EXPECT_EQ(places.size(), 5u);  // every row its own place
    EXPECT_EQ(hud->top3TabContainer->childCount(), 5);
}

TEST_F(RaceHud, TheArrowCountsDownFromFiveWhileOffTheRoad) {
    Race("TrackValley");
    // The second argument is the time spent off the road, and the text shows what is left of five
    // seconds, rounded up: 5 - 0 gives 5, and 5 - 4.5 = 0.5 still shows 1.
    hud->ShowArrowTrack(Vector3(10, 0, 10), 0);
    ASSERT_TRUE(hud->arrowTrackParent && hud->textArrowTrack);
    EXPECT_TRUE(hud->arrowTrackParent->gameObject()->activeSelf());
    EXPECT_EQ(hud->textArrowTrack->text, "5");
    hud->ShowArrowTrack(Vector3(10, 0, 10), 4.5f);
    EXPECT_EQ(hud->textArrowTrack->text, "1");
    // The arrow is placed over the player during a frame, so its position is read after one has
    // run.
    Frames(1);  // it rides above the player
    const Vector3 above = hud->arrowTrackParent->position() - hud->playerInfo->transform()->position();
    EXPECT_NEAR(above.y, MotocrossUIRaceManager::kArrowHeight, 0.3f);
    hud->DisableArrow();
    EXPECT_FALSE(hud->arrowTrackParent->gameObject()->activeSelf());
}

TEST_F(RaceHud, HomeAndRestartChangeTheSceneOnce) {
    Race("TrackValley");
    std::vector<std::string> loaded;
    const int listener =
        SceneManager::AddSceneLoadedListener([&](const Scene& s) { loaded.push_back(s.name); });
    // The first request wins: isLoading is set, and the second Home and the Restart change
    // nothing. A Restart that got through would show up as a second name in the list.
    hud->Home();
    hud->Home();
    hud->Restart();
    EXPECT_TRUE(hud->isLoading);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // Up to 10 seconds for the menu to arrive, then two more in which a second scene change would
    // still be caught.
    for (int i = 0; i < 600 && loaded.empty(); ++i) Frames(1);
    Frames(120);
    // The listener captures a local vector by reference, so it has to go before the test returns.
    SceneManager::RemoveSceneLoadedListener(listener);
    EXPECT_EQ(loaded, (std::vector<std::string>{"MainMenu"}));
}

TEST_F(RaceHud, EscapeOpensThePausePanelOnceAndClosesItAsTheResumeControlDoes) {
    StaticData::Instance();
    // Setting 0 stands for 30 frames per second. The test needs a known stored rate to tell the
    // panel's own rate from the one restored on resume.
    StaticData::SetFps(0);  // races at 30 per second
    Race("TrackValley");
    Steps(30);
    // Escape both opens and closes the panel, so code that looked at the held key instead of its
    // edge would flip it in each of the ten frames.
    Input::SetKey(Key::Escape, true);  // held for a while: it opens once
    Steps(10);
    Input::SetKey(Key::Escape, false);
    Steps(1);
    EXPECT_EQ(Panels(), 1);
    EXPECT_TRUE(hud->IsPaused());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(race->riderContainer->gameObject()->activeSelf());  // the world is hidden
    EXPECT_EQ(Time::targetFrameRate(), SettingGameplay::kPanelFrameRate);

    int resumed = 0;
    hud->onResume.AddListener([&] { ++resumed; });
    // Written past the panel, straight into the preferences, so the new scheme can only come from
    // the HUD reading them again on resume.
    PlayerPrefs::SetInt("controller", 2);  // changed while paused: the controls follow on resume
    Press(Key::Escape);
    EXPECT_EQ(Panels(), 0);
    EXPECT_FALSE(hud->IsPaused());
    EXPECT_EQ(resumed, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Time::targetFrameRate(), 30);  // the stored rate again
    EXPECT_TRUE(race->riderContainer->gameObject()->activeSelf());
    GameObject* scheme2 = GameObject::Find("Scheme2");
    ASSERT_NE(scheme2, nullptr);
    EXPECT_TRUE(scheme2->activeSelf());
    EXPECT_FALSE(hud->playerInfo->GetComponent<MotocrossController>()->IsManual);
}

namespace {
// Corners 0 and 2 lie diagonally opposite, so their mean is the centre. With corners (10, 20) and
// (50, 40) that is (30, 30), used below as a mouse position.
Vector2 CentreOf(Transform* t) {
    auto c = t->gameObject()->GetComponent<RectTransform>()->GetWorldCorners();
    return Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
}
}  // namespace

TEST_F(RaceHud, ThePausePanelHidesTheRaceControlsUntilTheRaceResumesAndTheyWorkAgain) {
    PlayerPrefs::SetInt("controller", 2);  // steering buttons on the screen
    Race("TrackValley");
    Steps(30);
    auto* click = FindObjectOfType<SoundClick>();
    ASSERT_NE(click, nullptr);
    ASSERT_EQ(hud->raceControls.size(), 6u);
    Transform* left = hud->transform()->Find("Controls/Scheme2/Left");
    Transform* pause = hud->pauseButton->transform();
    ASSERT_TRUE(left && left->gameObject()->activeInHierarchy());
    // Measured while the controls are on screen, so that the same spots can be pressed later with
    // the panel over them.
    const Vector2 leftAt = CentreOf(left), pauseAt = CentreOf(pause);
    // Returns the steering as it was with the button still down. It is read before the release,
    // after which the axis would no longer show the press.
    auto hold = [&](Vector2 at, int frames) {
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, true);
        Steps(frames);
        const float steer = Input::GetAxis("Horizontal");
        Input::SetMouseButton(0, false);
        Steps(1);
        return steer;
    };

    Press(Key::Escape);
    ASSERT_TRUE(hud->IsPaused());
    for (const auto& control : hud->raceControls)
        EXPECT_FALSE(control->activeInHierarchy()) << control->name << " shows through the panel";
    // Taken after the panel is open, because opening it through Escape plays a click of its own.
    const int clicks = click->clicksPlayed();
    EXPECT_FLOAT_EQ(hold(leftAt, 10), 0) << "a hidden steering button steers";
    EXPECT_EQ(hold(pauseAt, 1), 0);
    EXPECT_EQ(click->clicksPlayed(), clicks) << "a hidden button clicks";
    EXPECT_TRUE(hud->IsPaused());

    Press(Key::Escape);
    ASSERT_FALSE(hud->IsPaused());
    for (const auto& control : hud->raceControls)
        EXPECT_TRUE(control->activeInHierarchy()) << control->name << " is not back";
    // Shown and usable are separate: the resume makes the button's object active again but must
    // not enable the button itself.
    EXPECT_FALSE(hud->respawnButton->enabled());  // shown again, still waiting for a fall
    // The backdrop gets one more frame to disappear before it is looked for.
    Steps(1);
    EXPECT_EQ(GameObject::Find("RacePause"), nullptr) << "the panel's backdrop stays over the HUD";
    // Left is the negative side of the axis. The same press gave 0 under the panel, so this also
    // proves that the spot was the right one.
    EXPECT_LT(hold(leftAt, 10), 0);
    hold(pauseAt, 1);
    EXPECT_TRUE(hud->IsPaused()) << "the pause button works again";
    Press(Key::Escape);
    EXPECT_FALSE(hud->IsPaused());
}

TEST_F(RaceHud, RidersShadowsTakeTheLevelsSizeHoweverLateTheyAreMade) {
    QualityManager* q = QualityManager::Instance();
    ASSERT_NE(q, nullptr);
    const auto& levels = q->qualityData()->qualities;
    // Looks for a level that uses shadows with a size other than 256. The loop does not stop at a
    // match, so the last one counts; -1 means that the data has none.
    int level = -1;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].useShadow && levels[i].shadowQuality != 256) level = int(i);
    ASSERT_GE(level, 0) << "a level with a shadow size of its own";
    PlayerPrefs::SetInt("opponents", 5);
    // Loads the scene itself instead of calling Race, which would run two frames before the
    // quality could be set. The level has to be chosen while no rider exists, so that each
    // projector must pick up its size when it is made.
    ASSERT_TRUE(SceneManager::LoadSceneNow("TrackValley"));
    q->ForceUpdateQuality(level);  // as the loader does, before the riders are spawned
    Frames(2);
    auto shadows = FindObjectsOfType<ShadowProjector>(true);
    ASSERT_GE(shadows.size(), 5u);
    for (ShadowProjector* s : shadows) EXPECT_EQ(s->textureWidth, levels[size_t(level)].shadowQuality);
}

TEST_F(RaceHud, ThePauseButtonAndThePanelsButtonsClickOnce) {
    Race("TrackValley");
    Steps(30);
    auto* click = FindObjectOfType<SoundClick>();
    ASSERT_NE(click, nullptr);
    Press(Key::Escape);  // presses the pause button
    ASSERT_TRUE(hud->IsPaused());
    // Escape works through the pause button, so it makes the same single click as a finger would.
    // The click on Resume then brings the count to 2.
    EXPECT_EQ(click->clicksPlayed(), 1);
    GameObject* resume = GameObject::Find("Resume");
    ASSERT_NE(resume, nullptr);
    auto c = resume->GetComponent<RectTransform>()->GetWorldCorners();
    Input::SetMousePosition(Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    Input::SetMouseButton(0, true);
    Steps(1);
    Input::SetMouseButton(0, false);
    Steps(1);
    EXPECT_FALSE(hud->IsPaused());
    EXPECT_EQ(click->clicksPlayed(), 2);
}

namespace {
// The position relative to the anchors, so a control on the right edge moves inward with a
// negative x.
Vector2 PlaceOf(Transform* t) { return t->gameObject()->GetComponent<RectTransform>()->anchoredPosition(); }
}  // namespace

TEST_F(RaceHud, TheScreenTypeLaysOutTheEdgesAtTheStartAndAtOnceWhenThePausePanelChangesIt) {
    // WIDE moves the edge controls 200 inward: the place goes from 30 to 230, the map from -30 to
    // -230 and the stick from 60 to 260. The heights stay as they are.
    PlayerPrefs::SetInt("screen_type", 1);  // WIDE: the edges inward
    PlayerPrefs::SetInt("controller", 3);
    Race("TrackValley");
    Steps(5);
    Transform* position = hud->playerCurrentPositionText->transform()->parent();
    Transform* minimap = hud->minimap->transform()->parent();
    Transform* stick = hud->transform()->Find("Controls/Scheme3/Stick");
    Transform* left = hud->transform()->Find("Controls/Scheme2/Left");
    ASSERT_TRUE(position && minimap && stick && left);
    EXPECT_EQ(PlaceOf(position), Vector2(230, -30));
    EXPECT_EQ(PlaceOf(minimap), Vector2(-230, -30));
    EXPECT_EQ(PlaceOf(stick), Vector2(260, 60));

    Press(Key::Escape);
    auto* panel = FindObjectOfType<SettingGameplay>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->screenTypes.size(), 2u);
    int changed = 0;
    panel->onChangeScreen.AddListener([&] { ++changed; });
    // No frame runs between the toggle and the checks, so the layout has to change within the
    // call. One change must raise one event, although two toggles switch.
    panel->screenTypes[0]->SetIsOn(true);  // STANDARD, behind the open panel
    EXPECT_EQ(StaticData::ScreenType(), 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(PlaceOf(position), Vector2(30, -30));
    EXPECT_EQ(PlaceOf(minimap), Vector2(-30, -30));
    EXPECT_EQ(PlaceOf(stick), Vector2(60, 60));

    // A scheme shown later takes the layout as it appears.
    panel->controllerToggles[2]->SetIsOn(true);
    // Both choices are made while Scheme2 is still hidden. Its Left button must have the wide
    // place once the resume shows it.
    panel->screenTypes[1]->SetIsOn(true);
    Press(Key::Escape);
    ASSERT_TRUE(left->gameObject()->activeInHierarchy());
    EXPECT_EQ(PlaceOf(left), Vector2(250, 60));
}

TEST_F(RaceHud, TheEngineSliderOfThePausePanelReachesEveryBikeAtOnce) {
    Race("TrackValley");
    // Four seconds bring the race past the countdown, so the engines have a volume that can be
    // compared.
    Steps(240);  // riding
    Press(Key::Escape);
    auto* panel = FindObjectOfType<SettingGameplay>();
    ASSERT_NE(panel, nullptr);
    std::vector<float> before;
    for (const auto& r : race->allUserInfo)
        before.push_back(r->GetComponent<MotocrossController>()->engineSource->volume);
    // Checked without a frame in between, so the slider itself has to reach the bikes. The
    // engine's volume also depends on the riding, so it is compared with its earlier value: 0.8
    // would become 0.2.
    panel->engineVolume->SetValue(0.25f);
    for (size_t i = 0; i < race->allUserInfo.size(); ++i) {
        auto* bike = race->allUserInfo[i]->GetComponent<MotocrossController>();
        EXPECT_FLOAT_EQ(bike->maxVol, 0.25f) << "rider " << i;
        EXPECT_FLOAT_EQ(bike->revSource->volume, 0.25f) << "rider " << i;
        EXPECT_FLOAT_EQ(bike->hitAndFallingSource->volume, 0.25f) << "rider " << i;
        EXPECT_NEAR(bike->engineSource->volume, before[i] * 0.25f, 1e-5f) << "rider " << i;
    }
    panel->engineVolume->SetValue(0);
    for (const auto& r : race->allUserInfo)
        EXPECT_EQ(r->GetComponent<MotocrossController>()->engineSource->volume, 0.0f);
    Press(Key::Escape);
    // The bikes set their engine volume anew as they ride. The loudest value over two seconds
    // after the resume shows whether a frame brings the sound back.
    float loudest = 0;
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        for (const auto& r : race->allUserInfo) {
            auto* bike = r->GetComponent<MotocrossController>();
            loudest = std::max({loudest, bike->engineSource->volume, bike->revSource->volume});
        }
    }
    EXPECT_EQ(loudest, 0.0f) << "turned to nothing in the pause, silent after it";
}
