/*
 * Works out what a race earns and then books it, in two steps. Work only reads the profile and
 * fills a Reward, with helpers adding the opened tracks and the trophy; Apply writes that Reward
 * into the profile. Apply adds to what is there, so it must run once per Reward.
 */
#include "race/RaceRewards.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "state/DataResources.h"

namespace RaceRewards {
namespace {
bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool PlayerWon(const std::vector<int>& riderIds) { return !riderIds.empty() && riderIds.front() == 0; }

void OpenCareerTrack(const ModelContainer& profile, const DataResources& catalogue, const RaceOutcome& race,
                     Reward& out) {
    // A free-ride track's nextId is a career-only field (0 there): only career races open these.
    if (race.isFreeRide || !PlayerWon(*race.riderIds)) return;
    // Opened career ids are kept in trackFreeRideProgress and free-ride ids in trackProgress;
    // Apply writes them the same way round.
    if (Contains(profile.trackFreeRideProgress, race.nextTrack)) return;
    if (race.track->nextIndex < 0 || race.track->nextIndex >= int(catalogue.freeRideTracks.size())) return;
    out.unlockedNewTrack = true;
    out.openedCareerId = race.nextTrack;
    out.idTrack = race.track->nextIndex;
}

void OpenFreeRideTracks(const ModelContainer& profile, const DataResources& catalogue, Reward& out) {
    // This race's stars count at once: 90 held plus 20 earned open a track that needs 100. Work
    // must therefore draw the stars before this runs.
    const int stars = profile.star + out.star;
    for (size_t i = 0; i < catalogue.freeTracks.size(); ++i) {
        const TrackModel& t = catalogue.freeTracks[i];
        if (stars < t.star || Contains(profile.trackProgress, t.id) || Contains(out.openedFreeRideIds, t.id))
            continue;
        out.openedFreeRideIds.push_back(t.id);
        out.indexFree = int(i);
    }
}

void AwardTrophy(const ModelContainer& profile, const DataResources& catalogue, const RaceOutcome& race,
                 Reward& out) {
    if (race.isFreeRide || !PlayerWon(*race.riderIds)) return;
    const int index = race.track->trophyIndex;
    if (index < 0 || index >= int(catalogue.trophies.size()) || Contains(profile.trophies, index)) return;
    out.trophyIndex = index;
}
}  // namespace

int RidersFromPlayerBack(const std::vector<int>& riderIds) {
    auto player = std::find(riderIds.begin(), riderIds.end(), 0);
    // A player who is not in the list gives end minus end, 0, and so no money.
    return int(riderIds.end() - player);
}

int MoneyBeforeCap(int starsBefore, float factor, int ridersFromBack) {
    // 100 stars, factor 10 and 4 riders give 2 * 10 * 4 = 80; a profile without stars earns 0.
    return int(std::ceil(float(starsBefore) / 50.0f * factor * float(ridersFromBack)));
}

// 500 with a cut of 5 pays 445, while exactly 450 is paid in full.
int CapMoney(int money, int cut) { return money > kMoneyCap ? kMoneyCap - cut : money; }

Reward Work(const ModelContainer& profile, const DataResources& catalogue, const RaceOutcome& race) {
    Reward out;
    out.lastStar = profile.star;
    if (!race.riderIds || !race.track) return out;
    out.paid = true;
    const float factor = Random::Range(kMoneyFactorMin, kMoneyFactorMax);
    out.money = MoneyBeforeCap(profile.star, factor, RidersFromPlayerBack(*race.riderIds));
    // Checked here as well as in CapMoney so that no random number is used up when the cap is not
    // passed, which would shift the star draw.
    if (out.money > kMoneyCap) out.money = CapMoney(out.money, Random::Range(kCapCutMin, kCapCutMax + 1));
    // With eventId 2 the draw is tripled, giving 39 to 87 stars.
    out.star = Random::Range(kStarMin, kStarMax + 1) * (race.eventId + 1);
    OpenCareerTrack(profile, catalogue, race, out);
    OpenFreeRideTracks(profile, catalogue, out);
    AwardTrophy(profile, catalogue, race, out);
    return out;
}

void Apply(const Reward& reward, ModelContainer& profile) {
    if (!reward.paid) return;
    profile.money += reward.money;
    profile.star += reward.star;
    if (reward.unlockedNewTrack) profile.trackFreeRideProgress.push_back(reward.openedCareerId);
    profile.trackProgress.insert(profile.trackProgress.end(), reward.openedFreeRideIds.begin(),
                                 reward.openedFreeRideIds.end());
    if (reward.trophyIndex >= 0) profile.trophies.push_back(reward.trophyIndex);
}
}  // namespace RaceRewards
