#pragma once
// What one finished race earns: money, stars, opened tracks and the trophy, worked out from the
// profile before the race and applied to it in one go, so the profile is saved once and a kill
// can never keep half of a race's rewards.
#include <vector>

#include "state/ModelContainer.h"
#include "state/TrackModel.h"
#include "state/TrophyModel.h"

class DataResources;

namespace RaceRewards {
constexpr int kMoneyCap = 450;
constexpr float kMoneyFactorMin = 7, kMoneyFactorMax = 14;  // random factor of the money
constexpr int kCapCutMin = 3, kCapCutMax = 25;              // taken off the cap, inclusive
constexpr int kStarMin = 13, kStarMax = 29;                 // stars per race, inclusive, times eventId + 1

/// Riders from the player to the back, the player included: 4 for a win among 4, 1 for last.
/// 0 when the player is not in the order.
int RidersFromPlayerBack(const std::vector<int>& riderIds);
/// ceil(stars / 50 x factor x ridersFromBack), in float arithmetic.
int MoneyBeforeCap(int starsBefore, float factor, int ridersFromBack);
/// Above the cap the money becomes the cap less `cut`.
int CapMoney(int money, int cut);

/// The race as the results screen sees it.
struct RaceOutcome {
    const std::vector<int>* riderIds = nullptr;  // winner first; null when the order is unreadable
    const TrackModel* track = nullptr;           // null for a scene raced without a catalogue entry
    bool isFreeRide = false;
    int nextTrack = 0;  // career id a win opens
    int eventId = 0;
};

struct Reward {
    bool paid = false;  // false: nothing below applies (no order or no track)
    int money = 0;
    int star = 0;
    int lastStar = 0;               // the profile's stars before this race
    bool unlockedNewTrack = false;  // a career track was opened
    int openedCareerId = 0;         // its id
    int idTrack = 0;                // its index in the career list
    int indexFree = -1;             // index in the free-ride list of the last free-ride track opened
    std::vector<int> openedFreeRideIds;
    int trophyIndex = -1;  // index in the catalogue's trophies of the trophy won, -1 for none
};

/// Draws the random parts from the game's generator in a fixed order: the money factor, the cut
/// (only when the money is over the cap), then the stars.
Reward Work(const ModelContainer& profile, const DataResources& catalogue, const RaceOutcome& race);
/// Every change of the reward in one go, in memory.
void Apply(const Reward& reward, ModelContainer& profile);
}  // namespace RaceRewards
