/*
 * Checks the track, item and trophy data in the shipped template against the rules the game's
 * progress depends on, along with the defaults, text reading and single instance of the types that
 * hold it. The catalogue tests load the template, stop if its data is missing, then walk the
 * lists. Note the names: freeRideTracks holds the career places, and freeTracks holds the
 * free-ride tracks. Many rules tie one entry to its neighbour or to an index, so inserting or
 * reordering entries can break several at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "state/DataResources.h"
#include "state/ModelContainer.h"
#include "state/StateTestFixture.h"

namespace {
// Scenes that the track content provides.
const std::set<std::string> kTrackScenes = {"TrackValley", "TrackDesert", "TrackForest", "TrackStadium"};
// About 21 stars a race from a 0 event: everything opens within a few dozen races.
constexpr int kMostStarsNeeded = 1300;

// Data stays null when the template or its component is missing, so each test asserts it before
// use.
struct Shipped {
    GameObject* root = nullptr;
    DataResources* data = nullptr;
};

Shipped LoadShipped() {
    Shipped s;
    s.root = Resources::LoadTemplate("Data");
    if (s.root) s.data = s.root->GetComponent<DataResources>();
    return s;
}

// Joins the ids of both track lists. A set drops duplicates, so a size below the total number of
// tracks reveals a shared id.
std::set<int> AllIds(const DataResources& d) {
    std::set<int> ids;
    for (const auto& t : d.freeTracks) ids.insert(t.id);
    for (const auto& t : d.freeRideTracks) ids.insert(t.id);
    return ids;
}
}  // namespace

TEST(TrackModel, ANewTrackHasTheDocumentedDefaults) {
    TrackModel t;
    EXPECT_EQ(t.id, 0);
    EXPECT_EQ(t.nextId, 0);
    EXPECT_EQ(t.nextIndex, 0);
    EXPECT_EQ(t.lap, 0);
    EXPECT_EQ(t.star, 0);
    // 0 is a valid trophy index, so -1 stands for no trophy.
    EXPECT_EQ(t.trophyIndex, -1);
    EXPECT_FLOAT_EQ(t.minimumSpeed, 0.1f);
    EXPECT_EQ(t.torquePlayer, 1500.0f);
    EXPECT_EQ(t.torqueOpponent, 2400.0f);
    EXPECT_EQ(t.maxSpeed, 100.0f);
    EXPECT_FALSE(t.requireAd);
    EXPECT_EQ(t.difficulty, "Easy");
    EXPECT_EQ(t.price, "");
    EXPECT_EQ(t.size, "2 km<sup>2</sup>");
    EXPECT_TRUE(t.opponents.empty());
    EXPECT_TRUE(t.trackName.empty());
    EXPECT_TRUE(t.trackScene.empty());
    EXPECT_TRUE(t.subTracks.empty());
}

TEST(TrackModel, ReadsNestedSubTracksFromText) {
    TrackModel t;
    ASSERT_TRUE(FromJsonText(R"({"id":5,"subTracks":[{"id":6,"subTracks":[{"id":7}]}]})", t));
    ASSERT_EQ(t.subTracks.size(), 1u);
    EXPECT_EQ(t.subTracks[0].id, 6);
    ASSERT_EQ(t.subTracks[0].subTracks.size(), 1u);
    EXPECT_EQ(t.subTracks[0].subTracks[0].id, 7);
    // The text gives no difficulty for this track, so a key left out keeps the default at nested
    // levels too.
    EXPECT_EQ(t.subTracks[0].difficulty, "Easy");
}

using DataResourcesSingleton = StateTest;

TEST_F(DataResourcesSingleton, TheFirstCopyRegistersAndSurvivesASecondIsRemoved) {
    GameObject* a = GameObject::Create("CatalogueA");
    DataResources* first = a->AddComponent<DataResources>();
    EXPECT_EQ(DataResources::instance.get(), first);
    EXPECT_TRUE(a->dontDestroyOnLoad());
    GameObject* b = GameObject::Create("CatalogueB");
    b->AddComponent<DataResources>();
    // The second copy is looked for after a full frame, which gives its removal time to take
    // effect.
    engine->Frame(1 / 60.f);
    EXPECT_EQ(GameObject::Find("CatalogueB"), nullptr);
    EXPECT_EQ(DataResources::Instance(), first);
}

using ShippedCatalogue = StateTest;

TEST_F(ShippedCatalogue, LoadsWithoutWarnings) {
    LogCapture log;
    Shipped s = LoadShipped();
    ASSERT_NE(s.data, nullptr);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(ShippedCatalogue, ItemCategoriesRunFromFreeStartingGearToExpensiveGear) {
    Shipped s = LoadShipped();
    ASSERT_NE(s.data, nullptr);
    const std::pair<const char*, const ItemContainer*> categories[] = {
        {"Clothes/", &s.data->clotheContainer}, {"Bikes/", &s.data->bikeContainer},
        {"Helmets/", &s.data->helmetContainer}, {"Gloves/", &s.data->gloveContainer},
        {"Boots/", &s.data->bootsContainer},    {"Glasses/", &s.data->glassesContainer},
    };
    // Lives outside the loop, so a texture may not be shared even between categories, whereas ids
    // start afresh for each category.
    std::set<std::string> texturesSeen;
    for (const auto& [folder, container] : categories) {
        SCOPED_TRACE(folder);
        const auto& items = container->items;
        ASSERT_GE(items.size(), 6u);
        EXPECT_EQ(items[0].stars, 0) << "the starting gear needs no stars";
        EXPECT_EQ(items[0].price, 0);
        std::set<int> ids;
        for (size_t i = 0; i < items.size(); ++i) {
            const ItemClass& item = items[i];
            SCOPED_TRACE(item.name);
            EXPECT_TRUE(ids.insert(item.id).second) << "item ids are unique within a category";
            EXPECT_FALSE(item.name.empty());
            EXPECT_FALSE(item.pathItem.empty());
            EXPECT_TRUE(texturesSeen.insert(item.pathItem).second) << "one texture per item";
            // Searching backwards from position 0 can match only at the start, so this tests that
            // the icon path begins with its category's folder.
            EXPECT_EQ(item.pathIcon.rfind(folder, 0), 0u) << item.pathIcon;
            EXPECT_FALSE(item.isLocked);
            EXPECT_FALSE(item.isOwned);
            if (i > 0) {
                // Strictly rising from 0, so two items of equal price or equal stars in a category
                // fail, as does a new item added out of order.
                EXPECT_GT(item.price, items[i - 1].price);
                EXPECT_GT(item.stars, items[i - 1].stars);
            }
            EXPECT_LE(item.stars, kMostStarsNeeded);
        }
    }
}

TEST_F(ShippedCatalogue, TrophyIdsAreTheirIndices) {
    Shipped s = LoadShipped();
    ASSERT_NE(s.data, nullptr);
    ASSERT_FALSE(s.data->trophies.empty());
    for (size_t i = 0; i < s.data->trophies.size(); ++i) {
        const TrophyModel& t = s.data->trophies[i];
        // Tracks refer to trophies by index, so a trophy inserted in the middle shifts the ones
        // after it and must be renumbered with them.
        EXPECT_EQ(t.id, int(i));
        EXPECT_FALSE(t.trophyName.empty());
        EXPECT_FALSE(t.clue.empty());
        EXPECT_FALSE(t.iconPath.empty());
    }
}

// Follows each career place from its first track to its last and marks the tracks it passes. The
// marks then show that no track belongs to two places and none is left out, and the set of awarded
// trophies shows that each can be won exactly once.
TEST_F(ShippedCatalogue, CareerPlacesChainTheirTracksAndEndInATrophy) {
    Shipped s = LoadShipped();
    ASSERT_NE(s.data, nullptr);
    const auto& career = s.data->freeRideTracks;
    const int count = int(career.size());
    std::map<int, int> indexOfId;
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(indexOfId.emplace(career[i].id, i).second) << "career id " << career[i].id << " twice";

    // Walk every place from its always-open first track along nextIndex.
    std::vector<int> placeOf(size_t(count), -1);
    std::set<int> trophiesAwarded;
    int place = 0;
    for (int first : ModelContainer::kStartCareerIds) {
        SCOPED_TRACE("place starting at " + std::to_string(first));
        ASSERT_TRUE(indexOfId.count(first));
        int i = indexOfId[first];
        // The entry before a place's first track must already be walked. If the first place covers
        // indices 0 to 3, the next may start at 4, but a start at 5 fails because index 4 is still
        // unmarked.
        EXPECT_TRUE(i == 0 || placeOf[size_t(i - 1)] >= 0) << "places follow each other in menu order";
        int length = 0;
        while (true) {
            const TrackModel& t = career[size_t(i)];
            ASSERT_EQ(placeOf[size_t(i)], -1) << "track " << t.id << " in two places";
            placeOf[size_t(i)] = place;
            ++length;
            // Also bounds the walk should the links be wrong; with the check after the loop a
            // place has 3 to 5 tracks.
            ASSERT_LE(length, 5);
            // A place ends where nextIndex leaves the list, even if other places follow it. In a
            // list of 12 tracks the last track of every place has nextIndex 12, so adding a track
            // means changing all of them.
            if (t.nextIndex >= count) {
                EXPECT_EQ(t.nextIndex, count) << "the last track points just past the catalogue";
                ASSERT_GE(t.trophyIndex, 0) << "the last track of a place awards a trophy";
                ASSERT_LT(t.trophyIndex, int(s.data->trophies.size()));
                EXPECT_TRUE(trophiesAwarded.insert(t.trophyIndex).second);
                break;
            }
            EXPECT_EQ(t.trophyIndex, -1) << "only the last track of a place awards a trophy";
            EXPECT_EQ(t.nextIndex, i + 1) << "places are contiguous index ranges";
            // The link is stored twice, as an index and as an id, and both must lead to the same
            // track.
            EXPECT_EQ(career[size_t(t.nextIndex)].id, t.nextId);
            const TrackModel& next = career[size_t(t.nextIndex)];
            // Equal values are allowed from one track to the next, a drop is not. The comparison
            // stays within a place, so a new place may start easier again.
            EXPECT_GE(next.torqueOpponent, t.torqueOpponent) << "later tracks are harder";
            EXPECT_GE(next.maxSpeed, t.maxSpeed);
            EXPECT_GE(next.minimumSpeed, t.minimumSpeed);
            EXPECT_GE(next.opponents.size(), t.opponents.size());
            EXPECT_GE(next.lap, t.lap);
            i = t.nextIndex;
        }
        EXPECT_GE(length, 3);
        ++place;
    }
    for (int i = 0; i < count; ++i)
        EXPECT_GE(placeOf[size_t(i)], 0) << "track " << career[i].id << " unreachable";
    // No trophy was awarded twice and each index was in range, so equal sizes mean that none is
    // missing.
    EXPECT_EQ(trophiesAwarded.size(), s.data->trophies.size()) << "every trophy can be won";
}

TEST_F(ShippedCatalogue, FreeRideOpensTrackZeroFirstAndTheRestWithStars) {
    Shipped s = LoadShipped();
    ASSERT_NE(s.data, nullptr);
    const auto& free = s.data->freeTracks;
    ASSERT_GE(free.size(), 4u);
    EXPECT_EQ(free[0].id, ModelContainer::kStartFreeRideId);
    // A new profile's stars must cover the first track, so a fresh player has something to ride.
    EXPECT_LE(free[0].star, ModelContainer().star) << "open from the start";
    bool anyAd = false;
    std::set<int> ids;
    for (size_t i = 0; i < free.size(); ++i) {
        SCOPED_TRACE(free[i].trackName);
        EXPECT_TRUE(ids.insert(free[i].id).second);
        EXPECT_EQ(free[i].trophyIndex, -1);
        EXPECT_LE(free[i].star, kMostStarsNeeded);
        if (i > 0) {
            // Strictly rising, so the tracks open one after another as stars are earned.
            EXPECT_GT(free[i].star, free[i - 1].star);
        }
        EXPECT_FALSE(free[i].trackName.empty());
        EXPECT_FALSE(free[i].size.empty());
        anyAd = anyAd || free[i].requireAd;
    }
    EXPECT_TRUE(anyAd) << "some free-ride tracks open through a rewarded ad";
    EXPECT_FALSE(free[0].requireAd) << "the first track needs no ad";
}

TEST_F(ShippedCatalogue, EveryTrackCanBeRaced) {
    Shipped s = LoadShipped();
    ASSERT_NE(s.data, nullptr);
    std::vector<const TrackModel*> all;
    for (const auto& t : s.data->freeTracks) all.push_back(&t);
    for (const auto& t : s.data->freeRideTracks) all.push_back(&t);
    // Ids must differ across both lists together, not just within each one.
    EXPECT_EQ(AllIds(*s.data).size(), all.size()) << "no two tracks share an id (and so an ad mark)";
    for (const TrackModel* t : all) {
        SCOPED_TRACE(t->id);
        EXPECT_TRUE(kTrackScenes.count(t->trackScene)) << t->trackScene;
        EXPECT_GE(t->opponents.size(), 2u);
        EXPECT_LE(t->opponents.size(), 8u);
        EXPECT_GE(t->lap, 1);
        // One more than the stored lap must not exceed 10, so a track may store 1 to 9.
        EXPECT_LE(t->lap + 1, 10);
        EXPECT_GT(t->minimumSpeed, 0.0f);
        EXPECT_GT(t->torquePlayer, 0.0f);
        EXPECT_GT(t->torqueOpponent, 0.0f);
        EXPECT_GT(t->maxSpeed, 0.0f);
        EXPECT_FALSE(t->difficulty.empty());
        EXPECT_FALSE(t->trackIconPath.empty());
        EXPECT_FALSE(t->trackSpritePath.empty());
    }
}

TEST_F(ShippedCatalogue, TheProfileDefaultsMatchTheCatalogue) {
    Shipped s = LoadShipped();
    ASSERT_NE(s.data, nullptr);
    ModelContainer profile;
    // Ids in the career progress of a new profile are looked up in freeRideTracks, those in
    // trackProgress below in freeTracks. Removing or renumbering a track that a new profile starts
    // with fails here.
    for (int id : profile.trackFreeRideProgress)
        EXPECT_TRUE(std::any_of(s.data->freeRideTracks.begin(), s.data->freeRideTracks.end(),
                                [&](const TrackModel& t) { return t.id == id; }))
            << id;
    for (int id : profile.trackProgress)
        EXPECT_TRUE(std::any_of(s.data->freeTracks.begin(), s.data->freeTracks.end(),
                                [&](const TrackModel& t) { return t.id == id; }))
            << id;
}
