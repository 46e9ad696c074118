/*
 * Puts the chosen track and its race settings on StaticData, and decides from the preference store
 * whether a rewarded ad still stands before it. Store and WriteRaceSettings are separate steps, so
 * a race needs both.
 */
#include "frontend/TrackSelection.h"

#include <string>

#include "ads/AdManager.h"
#include "frontend/TextureSpriteManager.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/render/Texture.h"
#include "state/StaticData.h"
#include "state/TrackModel.h"

namespace TrackSelection {
constexpr int kPreviewDifficulty = 2;

void Store(TrackModel& track, int index) {
    StaticData* state = StaticData::Instance();
    if (!state) return;
    state->trackSprite = TextureSpriteManager::GetSprite(track.trackSpritePath);
    // Keeps the caller's object, not a copy, so the track must outlive the selection.
    state->track = &track;
    state->nextTrack = track.nextId;
    state->currentTrackCareerIndex = index;
}

void WriteRaceSettings(const TrackModel& track) {
    StaticData::SetOpponents(int(track.opponents.size()));
    StaticData::SetDifficulty(kPreviewDifficulty);
    StaticData::SetLap(track.lap);
}
}  // namespace TrackSelection

namespace TrackSelection {
bool NeedsAd(const TrackModel& track) {
    return track.requireAd && AdManager::IsAdAvailable() && !PlayerPrefs::HasKey(std::to_string(track.id));
}

void MarkAdWatched(const TrackModel& track) {
    const std::string key = std::to_string(track.id);
    // The value merely repeats the key; NeedsAd tests only that the key exists.
    PlayerPrefs::SetString(key, key);
}
}  // namespace TrackSelection

void TrackSelection::ShowAdToOpen(Component& menu, std::function<void()> onWatched) {
    AdManager* ads = AdManager::instance.get();
    if (!ads) return;
    // The callback may run after the menu is gone, so it holds a Ref it can test instead of the
    // bare reference.
    Ref<Component> alive(&menu);
    ads->ShowRewardedVideo([alive, onWatched = std::move(onWatched)] {
        if (alive) onWatched();
    });
}
