// The announcer after a race: the trophy first, then one tile per item whose star minimum the
// race passed, the free-ride track and the career track the race opened.
#include "frontend/UnlockedManager.h"

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestHelpers.h"
#include "state/DataResources.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"

namespace {
// Builds a bare announcer from hand-made UI pieces and lets it fill its unlock lists from the game
// data. The tests then usually replace the item list, set lastStar, call AddStar and step frames
// while the tiles appear. What happened is read from the shown paths, the tiles, the sequenceDone
// flag and two counters fed by the announcer's events.
constexpr float kFrame = 1 / 60.0f;

class Announcer : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        StaticData::Instance();
        GameObject* canvas = uitest::MakeCanvas();
        GameObject* tile = uitest::MakeRect(canvas, "Tile", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200})->gameObject();
        Image* frame = uitest::MakeImage(tile, "Frame", {0, 0}, {200, 200});
        uitest::MakeImage(frame->gameObject(), "Picture", {0, 0}, {180, 180});
        // This tile is the pattern handed over as tab, so it is switched off to keep it out of
        // sight. Its nesting, Frame as first child and Picture as first child of Frame, is what
        // FramePicture walks.
        tile->SetActive(false);
        GameObject* go = GameObject::Create("Announcer");
        announcer = go->AddComponent<UnlockedManager>();
        // The references are filled in before the first frame runs, so they are set when the
        // announcer starts its work.
        announcer->tab = tile;
        announcer->container = uitest::MakeRect(canvas, "Tiles", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 200})->transform();
        announcer->trophyText = uitest::MakeRect(canvas, "Line", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 80})
                                    ->gameObject()->AddComponent<Text>();
        announcer->trophyTab = uitest::MakeImage(canvas, "Trophy", {0, 0}, {300, 300});
        announcer->onSpawning.AddListener([this] { ++spawning; });
        announcer->onUnlockTrophy.AddListener([this] { ++trophies; });
        // Tests put their own unlockableItems in only after this run, so that the list built here
        // cannot replace theirs.
        Run(0.1f);  // the lists are built one physics step after the screen starts
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine->Frame(kFrame);
    }
    // Gives the picture's path, or an empty string without a sprite, and reports through
    // frameShown whether the frame's Image is enabled. The component is checked rather than the
    // object, because Picture is a child of Frame and would vanish with it.
    std::string FramePicture(size_t tile, bool& frameShown) const {
        Transform* frame = announcer->tiles[tile]->transform()->GetChild(0);
        frameShown = frame->gameObject()->GetComponent<Image>()->enabled();
        const Image* picture = frame->GetChild(0)->gameObject()->GetComponent<Image>();
        return picture->sprite ? picture->sprite->path : "";
    }

    UnlockedManager* announcer = nullptr;
    int spawning = 0, trophies = 0;
};

TEST_F(Announcer, ListsHoldEveryGarageItemAndEveryFreeRideTrack) {
    const DataResources* data = DataResources::Instance();
    size_t items = 0;
    for (const ItemContainer* c : {&data->bikeContainer, &data->clotheContainer, &data->helmetContainer,
                                   &data->glassesContainer, &data->gloveContainer, &data->bootsContainer})
        items += c->items.size();
    EXPECT_EQ(announcer->unlockableItems.size(), items);
    // The first entry must be the first bike, so the order of the list is checked as well as its
    // length.
    EXPECT_EQ(announcer->unlockableItems.front().path, data->bikeContainer.items.front().pathIcon);
    ASSERT_EQ(announcer->unlockableItemsTracks.size(), data->freeTracks.size());
    EXPECT_EQ(announcer->unlockableItemsTracks[2].star, data->freeTracks[2].star);
}

TEST_F(Announcer, ItemsWhoseMinimumTheRaceJustPassedAreAnnounced) {
    // lastStar 40 and 20 stars earned: minimums 40 to 59 count, 39 and 60 do not.
    announcer->unlockableItems = {{39, "a39"}, {40, "a40"}, {59, "a59"}, {60, "a60"}};
    // Has to be set before AddStar, which takes it as the lower end of the range.
    announcer->lastStar = 40;
    announcer->AddStar(20, false, 0, -1, nullptr);
    Run(1.5f);
    EXPECT_EQ(announcer->shown, (std::vector<std::string>{"a40", "a59"}));
    // Two tiles appear but the event is raised once: it marks the start of the batch, not each
    // tile.
    EXPECT_EQ(spawning, 1);
    EXPECT_EQ(trophies, 0);  // a free ride (no trophy) goes straight to the tiles
    EXPECT_TRUE(announcer->sequenceDone);
}

TEST_F(Announcer, OpenedTracksFollowTheItemsWithoutTheirFrame) {
    const DataResources* data = DataResources::Instance();
    const std::string item = data->helmetContainer.items[1].pathIcon;
    announcer->unlockableItems = {{10, item}};
    announcer->lastStar = 0;
    // The third argument picks freeRideTracks[1] and the fourth picks freeTracks[2]. The other
    // tests pass false and -1, and no track tile follows.
    announcer->AddStar(20, true, 1, 2, nullptr);
    Run(2);
    const std::vector<std::string> expected{item, data->freeTracks[2].trackIconPath,
                                            data->freeRideTracks[1].trackSpritePath};
    ASSERT_EQ(announcer->shown, expected);
    ASSERT_EQ(announcer->tiles.size(), 3u);
    // Each FramePicture call overwrites this, so it is checked before the next call.
    bool frame = false;
    EXPECT_EQ(FramePicture(0, frame), item);
    EXPECT_TRUE(frame);
    EXPECT_EQ(FramePicture(1, frame), expected[1]);
    EXPECT_FALSE(frame);
    EXPECT_EQ(FramePicture(2, frame), expected[2]);
    EXPECT_FALSE(frame);
}

TEST_F(Announcer, ARaceThatReachesNothingRaisesNothing) {
    announcer->unlockableItems = {{100, "far"}};
    announcer->lastStar = 10;
    // The range is 10 to 29, so the item at 100 stays out. The sequence must still report itself
    // done, with no tile made and no event raised.
    announcer->AddStar(20, false, 0, -1, nullptr);
    Run(1.5f);
    EXPECT_EQ(spawning, 0);
    EXPECT_TRUE(announcer->tiles.empty());
    EXPECT_TRUE(announcer->sequenceDone);
}

TEST_F(Announcer, ATrophyIsAnnouncedAndTheTilesWaitForItsPanelToClose) {
    const TrophyModel& valley = DataResources::Instance()->trophies[0];
    // 15 lies within 10 to 29, so a tile is due. That makes the empty shown list below proof of
    // waiting, not of having nothing to show.
    announcer->unlockableItems = {{15, "item"}};
    announcer->lastStar = 10;
    announcer->AddStar(20, false, 0, -1, &valley);
    Run(1);
    EXPECT_EQ(trophies, 1);
    EXPECT_EQ(announcer->trophyText->text, "You got Valley Trophy");
    EXPECT_EQ(announcer->trophyTab->sprite->path, valley.iconPath);
    EXPECT_TRUE(announcer->shown.empty());
    announcer->SpawnUnlockedItems();  // the control that closes the trophy panel
    Run(1);
    EXPECT_EQ(announcer->shown, (std::vector<std::string>{"item"}));
    EXPECT_EQ(spawning, 1);
}
}  // namespace
