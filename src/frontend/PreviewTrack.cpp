/*
 * Presents the track selected in StaticData and starts its race through the loading manager.
 * Enabling fills in the text and picture, writes the race settings and schedules the banner;
 * disabling undoes the banner and the back handler. StartGame does not write the settings itself,
 * so Setup must have run for the track now selected.
 */
#include "frontend/PreviewTrack.h"

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "frontend/LoadingManager.h"
#include "frontend/TrackSelection.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<PreviewTrack>("PreviewTrack");

const TrackModel* SelectedTrack() {
    const StaticData* state = StaticData::Instance();
    return state ? state->track : nullptr;
}
}  // namespace

std::string PreviewTrack::PreviewText(const TrackModel& t, bool isFreeRide) {
    const size_t riders = t.opponents.size();
    if (isFreeRide) return fmt::format("{}\n{}\n{} Riders", t.trackName, t.size, riders);
    return fmt::format("{} Laps\n{} Riders\n{}", t.lap, riders, t.difficulty);
}

void PreviewTrack::OnEnable() {
    back_.Push(this, BackPriority::Panel, [this] {
        gameObject()->SetActive(false);
        return true;
    });
    Setup();
    if (AdManager* ads = AdManager::instance.get()) ads->RequestBanner();
    // Scheduled under a name so that OnDisable can cancel it.
    Invoke([this] { Show(); }, kBannerDelay, kBannerInvoke);
}

void PreviewTrack::OnDisable() {
    back_.Remove();
    CancelInvoke(kBannerInvoke);  // a preview closed at once must not leave its banner behind
    if (AdManager* ads = AdManager::instance.get()) ads->HideBanner();
}

void PreviewTrack::Show() {
    if (AdManager* ads = AdManager::instance.get()) ads->ShowBanner();
}

void PreviewTrack::Setup() {
    const TrackModel* t = SelectedTrack();
    if (!t) {
        Log("track preview: no track is selected");
        return;
    }
    // Instance() needs no check here: a non-null track can only have come from an existing
    // StaticData.
    if (lapText) lapText->SetText(PreviewText(*t, StaticData::Instance()->isFreeRide));
    TrackSelection::WriteRaceSettings(*t);
    if (trackImage) trackImage->SetSprite(StaticData::Instance()->trackSprite);
}

void PreviewTrack::StartGame() {
    const TrackModel* t = SelectedTrack();
    LoadingManager* loader = LoadingManager::Instance();
    if (!t || !loader) {
        Log("track preview: nothing to start");
        return;
    }
    // The comparison is strict: exactly 180 gives no ad, while the held value 181 does.
    const bool ad = LoadingManager::timerAd > kAdInterval;
    loader->LoadScene(t->trackScene, true, ad, false);
    if (ad) LoadingManager::timerAd = 0;
}
