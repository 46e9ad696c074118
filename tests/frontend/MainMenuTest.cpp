#include <gtest/gtest.h>

#include "frontend/FrontendFixture.h"
#include "frontend/MenuTabs.h"
#include "frontend/QuickRaceFlow.h"
#include "platform/ui/Text.h"
#include "race/MotocrossRaceManager.h"
#include "state/DataResources.h"
#include "state/StaticData.h"

namespace {
class MainMenuTest : public FrontendTest {
protected:
    void SetUp() override {
        StartGame();
        LoadingManager::instance->LoadScene("MainMenu", false, false, false);
        ASSERT_TRUE(WaitForScene("MainMenu"));
        tabs = FindObjectOfType<MenuTabs>();
        ASSERT_NE(tabs, nullptr);
    }
    MenuTabs* tabs = nullptr;
};
}  // namespace

TEST_F(MainMenuTest, EveryMenuWithAPanelGetsATabAndAClickShowsItsPanel) {
    // Only menus whose panel template exists have a tab.
    int built = 0;
    for (const MenuTab& t : tabs->tabs) built += Resources::Exists("resources/" + t.panel + ".json");
    ASSERT_EQ(int(tabs->tabButtons.size()), built);
    int quick = tabs->IndexOf("menus/QuickRace");
    ASSERT_GE(quick, 0);
    EXPECT_EQ(tabs->selected, 0);
    for (int i = 0; i < int(tabs->tabButtons.size()); ++i) {
        Click(tabs->tabButtons[i].get());
        EXPECT_EQ(tabs->selected, i);
        for (int k = 0; k < int(tabs->panelObjects.size()); ++k)
            EXPECT_EQ(tabs->panelObjects[k]->activeSelf(), k == i);
    }
}

TEST_F(MainMenuTest, QuickRaceStartsTheNextOpenCareerTrackThroughTheLoader) {
    Click(tabs->tabButtons[tabs->IndexOf("menus/QuickRace")].get());
    const TrackModel& first = DataResources::Instance()->freeRideTracks[0];
    EXPECT_EQ(Find("TrackName")->GetComponent<Text>()->text, first.trackName);
    Click("Race");
    Click("Race");  // a second press while loading changes nothing
    ASSERT_TRUE(LoadingManager::instance->isLoadingScene);
    ASSERT_TRUE(WaitForScene(first.trackScene));
    ASSERT_NE(StaticData::Instance()->track, nullptr);
    EXPECT_EQ(StaticData::Instance()->track->id, first.id);
    EXPECT_TRUE(MotocrossRaceManager::instance);
    EXPECT_EQ(QuickRaceFlow::instance->nextIndex, 1);
}
