/*
 * Drives the loading screen frame by frame from the start scene and checks what the player sees
 * and hears while one scene replaces another. A request first closes a cover, then swaps the scene
 * behind it, and at last opens the cover again, so a scene can be active while its load is still
 * running. The tests tell these phases apart by counting frames, at 60 to the second, and by
 * reading the loader's fields between them. The tip index, the ad timer and the sound volume are
 * shared static state, so tests set the values they rely on first.
 */
#include <gtest/gtest.h>

#include "frontend/FrontendFixture.h"
#include "frontend/LoadingManager.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/audio/AudioListener.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"

namespace {
class LoadingManagerTest : public FrontendTest {
protected:
    void SetUp() override {
        StartGame();
        loader = LoadingManager::instance.get();
        ASSERT_NE(loader, nullptr);
        // The index tests below take 0 to 5 as the valid tips, so another number of tips has to
        // stop them here.
        ASSERT_EQ(loader->tips.size(), 6u);
    }
    /// Frames from now until the requested scene is active.
    int FramesUntilLoaded(const std::string& scene) {
        int frames = 0;
        // Gives up after 1200 frames, so a load that never finishes shows up as a wrong count
        // instead of a hanging test.
        while (SceneManager::GetActiveScene().name != scene && frames < 1200) {
            Frame();
            ++frames;
        }
        return frames;
    }
    LoadingManager* loader = nullptr;
};

int CountLines(const LogCapture& log, const std::string& fragment) {
    int n = 0;
    // Adds one for each line that holds the fragment, however often it occurs in that line.
    for (const std::string& line : log.Lines()) n += line.find(fragment) != std::string::npos;
    return n;
}
}  // namespace

TEST_F(LoadingManagerTest, ALoadCoversTheScreenLoadsInTheBackgroundAndUncoversOnce) {
    StaticData::SetQuality(1);
    LogCapture log;
    loader->LoadScene("MainMenu", false, false, false);
    loader->LoadScene("Empty", false, false, false);  // dropped: a load is under way
    ASSERT_TRUE(loader->cg);
    EXPECT_TRUE(loader->spawnedLoading);
    int frames = FramesUntilLoaded("MainMenu");
    // One frame to release assets, a second of waiting, three frames of background loading.
    EXPECT_NEAR(frames, 65, 3);
    EXPECT_FLOAT_EQ(loader->target, 0);
    EXPECT_TRUE(loader->isLoadingScene);  // still uncovering
    // The scene is already active here, so this wait runs on until the cover is gone, which the
    // next check needs.
    ASSERT_TRUE(WaitForScene("MainMenu"));
    EXPECT_FALSE(loader->spawnedLoading);
    EXPECT_EQ(CountLines(log, "loading scene "), 1);
    EXPECT_TRUE(log.Contains("loading scene MainMenu"));
    EXPECT_TRUE(log.Contains("loaded scene MainMenu"));
    ASSERT_TRUE(QualityManager::instance);
    EXPECT_EQ(QualityManager::instance->lastIndex, 1);
    // A load takes about 65 frames, so a request that had only been queued would have changed the
    // scene by now.
    Frames(90);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");  // the dropped request stays dropped
}

TEST_F(LoadingManagerTest, TheCoverClosesBeforeTheLoadAndOpensAfterIt) {
    loader->LoadScene("Empty", false, false, false);
    // Held apart from the loader so the test can follow the cover through the scene change and see
    // the reference turn false once it is destroyed.
    Ref<ScreenTransition> cover = loader->cg;
    float highest = 0;
    while (SceneManager::GetActiveScene().name != "Empty") {
        Frame();
        highest = std::max(highest, cover->effectFactor);
    }
    EXPECT_FLOAT_EQ(highest, 1);  // covered before the scene changed
    EXPECT_TRUE(cover);           // the loading screen survived the load
    Frames(20);
    EXPECT_LT(cover->effectFactor, 0.5f);
    ASSERT_TRUE(WaitForScene("Empty"));
    EXPECT_FALSE(cover);
}

TEST_F(LoadingManagerTest, TheSoundFadesOutWithTheCoverAndBackToTheChosenVolume) {
    StaticData::SetVolumeEffect(0.6f);
    AudioListener::SetVolume(0.6f);
    loader->LoadScene("Empty", false, false, false);
    Ref<ScreenTransition> cover = loader->cg;
    float quietest = 1, loudestWhileCovered = 0;
    while (SceneManager::GetActiveScene().name != "Empty") {
        // Taken before the frame runs, so the frame in which the cover first closes is not counted
        // as covered; the sound may still be reaching zero there.
        bool covered = cover->effectFactor >= 1;
        Frame();
        quietest = std::min(quietest, AudioListener::volume());
        if (covered) loudestWhileCovered = std::max(loudestWhileCovered, AudioListener::volume());
    }
    EXPECT_FLOAT_EQ(quietest, 0);
    EXPECT_FLOAT_EQ(loudestWhileCovered, 0);  // silent for the whole load
    Frames(20);
    EXPECT_GT(AudioListener::volume(), 0.3f);  // fading back in with the uncover
    ASSERT_TRUE(WaitForScene("Empty"));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);  // exactly the chosen level, not the last step
    // The listener's volume outlives the scene, so it is put back to full.
    AudioListener::SetVolume(1);
}

TEST_F(LoadingManagerTest, AnAdAskedForWithoutAdsShowsNoneAndDoesNotWait) {
    loader->LoadScene("Empty", false, true, true);
    EXPECT_FALSE(loader->showAd);
    EXPECT_TRUE(loader->free);
    // The same length as a plain load, which shows that no time went into waiting for an ad.
    EXPECT_NEAR(FramesUntilLoaded("Empty"), 65, 3);
}

TEST_F(LoadingManagerTest, ATipShowsTheNextTipForFiveSeconds) {
    LoadingManager::SetIndex(2);
    loader->LoadScene("Empty", true, false, false);
    // The text is there at once but stays empty while the cover closes; the tip is in it by frame
    // 70.
    EXPECT_EQ(loader->text->text, "");
    Frames(70);
    EXPECT_EQ(loader->text->text, loader->tips[2]);
    EXPECT_EQ(LoadingManager::Index(), 3);
    EXPECT_NE(SceneManager::GetActiveScene().name, "Empty");
    int frames = FramesUntilLoaded("Empty");
    // The 70 frames already run count too: a plain load of 65 plus five seconds of 60 frames makes
    // 365.
    EXPECT_NEAR(70 + frames, 65 + 300, 4);
}

TEST_F(LoadingManagerTest, TheTipIndexWrapsRestartsOutsideTheTipsAndSurvivesARestart) {
    struct Case {
        // Tip 5 is the last of six, so the index after it wraps to 0. Values outside 0 to 5, such
        // as 6 or -3, restart at tip 0 and leave 1 behind.
        int stored, shown, next;
    } cases[] = {{5, 5, 0}, {6, 0, 1}, {42, 0, 1}, {-3, 0, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LoadingManager::SetIndex(c.stored);
        loader->LoadScene("Empty", true, false, false);
        ASSERT_TRUE(WaitForScene("Empty"));
        EXPECT_EQ(LoadingManager::Index(), c.next);
        // Leaves the scene so the next case loads it afresh. The loader lives on, but its text
        // went with the old loading screen and must read as null.
        SceneManager::LoadSceneNow("Start");
        ASSERT_TRUE(loader->text == nullptr);
    }
    LoadingManager::SetIndex(4);
    // Reload reads the store again, so the index has to be saved first or it would be lost.
    PlayerPrefs::Save();
    PlayerPrefs::Reload();  // as a new run of the game reads the store
    EXPECT_EQ(LoadingManager::Index(), 4);
}

TEST_F(LoadingManagerTest, TheShownTipFollowsTheStoredIndex) {
    LoadingManager::SetIndex(6);  // past the last of the six tips
    loader->LoadScene("Empty", true, false, false);
    Frames(70);
    EXPECT_EQ(loader->text->text, "You can unlock the next race track if you finish in the first place.");
}

TEST_F(LoadingManagerTest, OnlyLeavingTheResultsSceneCountsAsComingFromARace) {
    // An empty scene under the results' name is enough, since the loader is asked only about the
    // scene it left.
    SceneManager::RegisterScene("ResultMenu", [] {});
    struct Case {
        // The results scene comes up twice with another in between, so the flag has to be cleared
        // as well as set.
        const char* from;
        bool fromRace;
    } cases[] = {{"ResultMenu", true}, {"Empty", false}, {"ResultMenu", true}, {"MainMenu", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        SceneManager::LoadSceneNow(c.from);
        loader->LoadScene("Empty", false, false, false);
        EXPECT_EQ(loader->IsFromRace(), c.fromRace);
        ASSERT_TRUE(WaitForScene("Empty"));
        EXPECT_EQ(loader->IsFromRace(), c.fromRace);
    }
}

TEST_F(LoadingManagerTest, AMissingSceneLoadsTheMenuAndLeavesTheLoaderUsable) {
    LogCapture log;
    loader->LoadScene("NoSuchTrack", false, false, false);
    EXPECT_TRUE(log.Contains("scene not found: NoSuchTrack, loading MainMenu instead"));
    ASSERT_TRUE(WaitForScene("MainMenu"));
    EXPECT_FALSE(loader->spawnedLoading);
    // A second load goes through only if the failed one did not leave the loader marked as busy.
    loader->LoadScene("Empty", false, false, false);
    EXPECT_TRUE(WaitForScene("Empty"));
}

TEST_F(LoadingManagerTest, TheAdTimerCountsGameTimeAndHoldsPastThreeMinutes) {
    LoadingManager::timerAd = 179.9f;
    Frames(3);
    // Three frames add 0.05 seconds to 179.9. Ten more pass 180, and from there the timer rests at
    // 181.
    EXPECT_NEAR(LoadingManager::timerAd, 179.95f, 1e-3f);
    Frames(10);
    EXPECT_FLOAT_EQ(LoadingManager::timerAd, 181);
}

TEST_F(LoadingManagerTest, TheLoaderMadeOnFirstUseCarriesTheTipsAndSurvivesLoads) {
    Destroy(loader->gameObject());
    // The destroyed object goes away with the next frame, so the instance is checked only after
    // it.
    Frame();
    ASSERT_FALSE(LoadingManager::instance);
    SceneManager::LoadSceneNow("Empty");
    LoadingManager* made = LoadingManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->tips.size(), 6u);
    made->LoadScene("MainMenu", false, false, false);
    EXPECT_TRUE(WaitForScene("MainMenu"));
    EXPECT_EQ(LoadingManager::instance.get(), made);
}
