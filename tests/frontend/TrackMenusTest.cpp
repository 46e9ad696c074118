// The career and free-ride panels as the menu scene instances them: the strips, the race
// selection on the game state, the race control and the ad gate.
#include <gtest/gtest.h>

#include "ads/ScriptedAds.h"
#include "frontend/CareerMenu.h"
#include "frontend/FreeRideMenu.h"
#include "frontend/TrackTab.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestHelpers.h"
#include "state/DataResources.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"
#include "ui/MoveablePanel.h"

namespace {
constexpr float kFrame = 1 / 60.0f;

/// One panel template under a canvas, with its ad events counted.
class TrackMenuTest : public StateTest {
protected:
    GameObject* Panel(const std::string& name) {
        state = StaticData::Instance();
        data = DataResources::Instance();
        canvas = uitest::MakeCanvas();
        GameObject* panel = Instantiate(Resources::LoadTemplate(name), canvas->transform());
        Run(0.1f);
        return panel;
    }
    void Count(UIEvent& onAd, UIEvent& onWithoutAd) {
        onAd.AddListener([this] { events += "ad "; });
        onWithoutAd.AddListener([this] { events += "without "; });
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine->Frame(kFrame);
    }
    /// Centres tile `index` of the strip as a tap on it does, and lets the strip settle.
    void Centre(MoveablePanel* strip, int index) {
        strip->SelectTab(index);
        Run(1);
    }
    scripted::ScriptedAds ads;  // ads can be shown, so the ad gates apply
    StaticData* state = nullptr;
    DataResources* data = nullptr;
    GameObject* canvas = nullptr;
    std::string events;
};

class CareerPanel : public TrackMenuTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = StaticData::Instance();
        state->itemContainer.trackFreeRideProgress.push_back(103);  // Valley Loop, which needs an ad
        menu = Panel("menus/Career")->GetComponent<CareerMenu>();
        ASSERT_NE(menu, nullptr);
        Count(menu->onAd, menu->onWithoutAd);
        menu->onFree.AddListener([this] { ++placesCentred; });
    }
    CareerMenu* menu = nullptr;
    int placesCentred = 0;
};

TEST_F(CareerPanel, PlacesMatchTheCatalogueAndTheFirstIsCentred) {
    ASSERT_EQ(menu->spawnedPlaces.size(), menu->placeIndexes.size());
    EXPECT_EQ(menu->selectedIndexPlace, 0);
    EXPECT_EQ(menu->indexSpawn, -1);
    int next = 0;
    for (const auto& p : menu->placeIndexes) {
        EXPECT_EQ(p.minIndex, next) << p.trackName;
        EXPECT_GT(p.maxIndex, p.minIndex) << p.trackName;
        // Each place ends on its final, the track whose win opens nothing further.
        EXPECT_GE(data->freeRideTracks[size_t(p.maxIndex - 1)].trophyIndex, 0) << p.trackName;
        next = p.maxIndex;
    }
    EXPECT_EQ(next, int(data->freeRideTracks.size()));
}

TEST_F(CareerPanel, SpawningSelectsThePlacesFirstTrackAndEvaluatesItsAdGate) {
    Centre(menu->moveablePlacesPanel.get(), 1);
    EXPECT_EQ(placesCentred, 1);
    EXPECT_EQ(menu->selectedIndexPlace, 1);
    EXPECT_TRUE(menu->spawnedTabs.empty());  // centring a place alone builds nothing
    menu->SpawnTracks();
    ASSERT_EQ(menu->spawnedTabs.size(), 4u);  // Desert Storm: career tracks 5 to 8
    EXPECT_EQ(menu->selectedIndex, 0);
    EXPECT_EQ(state->track, &data->freeRideTracks[5]);
    EXPECT_EQ(state->nextTrack, 111);
    EXPECT_EQ(state->currentTrackCareerIndex, 0);
    ASSERT_TRUE(state->trackSprite);
    EXPECT_EQ(state->trackSprite->path, data->freeRideTracks[5].trackSpritePath);
    EXPECT_EQ(events, "without ");
    EXPECT_TRUE(menu->raceButton->interactable);
    EXPECT_FALSE(state->isFreeRide);
}

TEST_F(CareerPanel, ConfirmingTheSpawnedPlaceAgainChangesNothing) {
    menu->SpawnTracks();
    const std::vector<Ref<TrackTab>> tiles = menu->spawnedTabs;
    Centre(menu->moveablePanel.get(), 2);
    ASSERT_EQ(menu->selectedIndex, 2);
    const TrackModel* selected = state->track;
    events.clear();
    menu->SpawnTracks();
    EXPECT_EQ(menu->spawnedTabs, tiles);
    EXPECT_EQ(menu->selectedIndex, 2);
    EXPECT_EQ(state->track, selected);
    EXPECT_EQ(events, "");
}

TEST_F(CareerPanel, ALockedTrackDisablesTheRaceControlAndRaisesNoAdEvent) {
    menu->SpawnTracks();
    events.clear();
    Centre(menu->moveablePanel.get(), 1);  // Hay Bale Bends is not open yet
    EXPECT_TRUE(menu->spawnedTabs[1]->IsLocked());
    EXPECT_TRUE(menu->spawnedTabs[1]->locked->activeSelf());
    EXPECT_FALSE(menu->raceButton->interactable);
    EXPECT_EQ(events, "");
    EXPECT_EQ(state->track, &data->freeRideTracks[1]);  // still the selection, as the strip shows it
}

TEST_F(CareerPanel, TheAdGateBeforeAndAfterTheReward) {
    menu->SpawnTracks();
    events.clear();
    Centre(menu->moveablePanel.get(), 3);  // Valley Loop, open, needs an ad
    EXPECT_EQ(events, "without ad ");
    EXPECT_TRUE(menu->transform()->Find("WatchAd")->gameObject()->activeSelf());
    EXPECT_FALSE(menu->raceButton->gameObject()->activeSelf());  // the ad comes first
    events.clear();
    menu->UnlockTrack();  // the ad paid out
    EXPECT_EQ(events, "without ");
    EXPECT_EQ(PlayerPrefs::GetString("103"), "103");
    EXPECT_FALSE(menu->transform()->Find("WatchAd")->gameObject()->activeSelf());
    EXPECT_TRUE(menu->raceButton->gameObject()->activeSelf());
    menu->UnlockTrack();  // a second callback for the same view
    EXPECT_EQ(events, "without without ");
    Centre(menu->moveablePanel.get(), 0);
    events.clear();
    Centre(menu->moveablePanel.get(), 3);
    EXPECT_EQ(events, "without ");
}

TEST_F(CareerPanel, TheDeveloperSwitchKeepsTheGateOpen) {
    menu->isTesting = true;
    menu->SpawnTracks();
    Centre(menu->moveablePanel.get(), 3);
    EXPECT_EQ(events, "without without ");
}

TEST_F(CareerPanel, ABrokenPlaceRangeIsLoggedAndTriedAgainLater) {
    menu->placeIndexes[0].maxIndex = 99;
    LogCapture log;
    menu->SpawnTracks();
    EXPECT_TRUE(log.Contains("Green Valley Cup"));
    EXPECT_EQ(menu->indexSpawn, -1);
    menu->placeIndexes[0].maxIndex = 5;
    menu->SpawnTracks();
    EXPECT_EQ(menu->indexSpawn, 0);
    EXPECT_EQ(menu->spawnedTabs.size(), 5u);
}

class FreeRidePanel : public TrackMenuTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = StaticData::Instance();
        state->itemContainer.trackProgress = {0, 1, 3};  // Dune Run and Arena Night (needs an ad) open
        state->isFreeRide = false;
        state->track = &DataResources::Instance()->freeRideTracks[0];  // the career panel's choice
        menu = Panel("menus/FreeRide")->GetComponent<FreeRideMenu>();
        ASSERT_NE(menu, nullptr);
        Count(menu->onAd, menu->onWithoutAd);
    }
    FreeRideMenu* menu = nullptr;
};

TEST_F(FreeRidePanel, EnteringItMakesItsCentredTrackTheFreeRideSelection) {
    EXPECT_TRUE(state->isFreeRide);
    EXPECT_EQ(state->track, &data->freeTracks[0]);
    EXPECT_EQ(menu->allTrack, &data->freeTracks);
    EXPECT_EQ(menu->spawnedTabs.size(), data->freeTracks.size());
    EXPECT_TRUE(menu->raceButton->interactable);
    EXPECT_EQ(menu->mod, nullptr);
    EXPECT_EQ(events, "");  // the first track's gate waits for the player to centre one
}

TEST_F(FreeRidePanel, LockedTracksDisableTheRaceAndAdTracksAskForTheirAd) {
    Centre(menu->moveablePanel.get(), 2);  // Pine Ridge, 150 stars, locked
    EXPECT_FALSE(menu->raceButton->interactable);
    EXPECT_EQ(events, "");
    Centre(menu->moveablePanel.get(), 3);  // Arena Night, open, needs an ad
    EXPECT_TRUE(menu->raceButton->interactable);
    EXPECT_EQ(events, "without ad ");
    events.clear();
    Centre(menu->moveablePanel.get(), 1);
    EXPECT_EQ(events, "without ");
    EXPECT_EQ(state->track, &data->freeTracks[1]);
    EXPECT_EQ(state->currentTrackCareerIndex, 1);
}
}  // namespace
