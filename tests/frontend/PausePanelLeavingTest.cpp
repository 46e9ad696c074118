// Leaving a race from its pause panel: restart and home close the whole panel, its full-screen
// backdrop too, as resume does, and what comes next takes the pointer.
#include <gtest/gtest.h>

#include "frontend/FrontendFixture.h"
#include "frontend/MenuTabs.h"
#include "race/MotocrossUIRaceManager.h"
#include "state/DataResources.h"
#include "state/StaticData.h"

namespace {
class PausePanelLeaving : public FrontendTest {
protected:
    // Looked up afresh on each call, so a test can ask again after a click or a scene load without
    // holding a pointer to an object that may be gone.
    static GameObject* Backdrop() { return Engine::Current()->FindByName("RacePause"); }
    static MotocrossUIRaceManager* Hud() { return MotocrossUIRaceManager::instance.get(); }
    // Goes through the catalogue by reference, so the pointer is to the stored track and not to a
    // copy; the first match wins, and an unknown scene gives null.
    static TrackModel* TrackOn(const std::string& scene) {
        for (TrackModel& t : DataResources::Instance()->freeRideTracks)
            if (t.trackScene == scene) return &t;
        return nullptr;
    }
    /// Holds the mouse down over `go` for `frames` frames; the steering read while it is held.
    float Hold(GameObject* go, int frames) {
        // The pointer is in place before the button goes down, so the press lands on this control.
        Input::SetMousePosition(CentreOf(go));
        Input::SetMouseButton(0, true);
        Frames(frames);
        // Read before the release, because the axis has to show what the held button does; the
        // frame after the release lets the interface see it.
        const float steer = Input::GetAxis("Horizontal");
        Input::SetMouseButton(0, false);
        Frame();
        return steer;
    }
};
}  // namespace

TEST_F(PausePanelLeaving, RestartClosesTheWholePanelAndTheRaceAfterItTakesThePointer) {
    PlayerPrefs::SetInt("controller", 2);  // steering buttons on the screen
    StaticData::Instance()->track = TrackOn("TrackValley");
    ASSERT_NE(StaticData::Instance()->track, nullptr);
    PauseRace("TrackValley");
    ASSERT_TRUE(Hud() && Hud()->IsPaused());
    ASSERT_NE(Backdrop(), nullptr);
    int loads = 0;
    // The restart loads the scene that is already active, so its name cannot tell the old from the
    // new; counting loads can, and the count starts before the click.
    const int listener = SceneManager::AddSceneLoadedListener([&](const Scene&) { ++loads; });

    Click("Restart");
    EXPECT_EQ(Backdrop(), nullptr) << "the backdrop stays over the race while it reloads";
    EXPECT_FALSE(Hud()->IsPaused());
    // An idle loader alone could mean the reload has not begun, so a load must have been counted
    // too.
    const bool reloaded = FramesUntil([&] { return loads > 0 && LoaderIdle(); });
    // Removed before the assertion, which leaves the test when it fails: the listener holds a
    // reference to the local counter.
    SceneManager::RemoveSceneLoadedListener(listener);
    ASSERT_TRUE(reloaded);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "TrackValley");
    if (auto* skip = FindObjectOfType<SkipOpening>()) skip->Skip();
    Frames(30);
    ASSERT_NE(Hud(), nullptr);
    EXPECT_FALSE(Hud()->IsPaused());
    EXPECT_EQ(Backdrop(), nullptr);

    Transform* left = Hud()->transform()->Find("Controls/Scheme2/Left");
    ASSERT_TRUE(left && left->gameObject()->activeInHierarchy());
    // Steering left reads as a negative value on the horizontal axis.
    EXPECT_LT(Hold(left->gameObject(), 10), 0) << "the steering button does not steer";
    Click(Hud()->pauseButton->gameObject());
    EXPECT_TRUE(Hud()->IsPaused()) << "the pause button does not pause";
}

TEST_F(PausePanelLeaving, HomeClosesTheWholePanelAndTheMenuAfterItTakesThePointer) {
    PauseRace("TrackValley");
    ASSERT_TRUE(Hud() && Hud()->IsPaused());
    ASSERT_NE(Backdrop(), nullptr);

    Click("Home");
    EXPECT_EQ(Backdrop(), nullptr) << "the backdrop stays over the race while the menu loads";
    EXPECT_FALSE(Hud()->IsPaused());
    ASSERT_TRUE(WaitForScene("MainMenu"));
    EXPECT_EQ(Backdrop(), nullptr);

    auto* tabs = FindObjectOfType<MenuTabs>();
    ASSERT_NE(tabs, nullptr);
    // The click below goes to index 1, so two tabs must exist.
    ASSERT_GE(tabs->tabButtons.size(), 2u);
    Click(tabs->tabButtons[1].get());
    EXPECT_EQ(tabs->selected, 1) << "a menu tab does not take the click";
}
