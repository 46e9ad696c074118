/*
 * Builds one tile per free-ride track on Awake and keeps the centred one stored as the selection.
 * A strip report reaches SetStatLevel, which moves selectedIndex and mod, stores the track, sets
 * the race button from the tab's lock and, for an open track, checks for an ad. allTrack,
 * spawnedTabs and the tile ids share one index, and mod points into the catalogue's vector, which
 * must not reallocate while the menu is in use.
 */
#include "frontend/FreeRideMenu.h"

#include "frontend/TrackSelection.h"
#include "frontend/TrackTab.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "state/DataResources.h"
#include "state/StaticData.h"
#include "ui/MoveablePanel.h"
#include "ui/SelectableTab.h"

namespace {
const bool registered = RegisterComponent<FreeRideMenu>("FreeRideMenu");
}

void FreeRideMenu::Awake() { SpawnTracks(); }

void FreeRideMenu::OnEnable() {
    if (StaticData* state = StaticData::Instance()) state->isFreeRide = true;
    if (moveablePanel)
        trackListener_ = moveablePanel->onUpdateIndex.AddListener([this](int i) { SetStatLevel(i); });
    // The career menu stores through TrackSelection too, so storing again on each enable makes
    // this panel's track the latest one.
    UpdateTrack();
    // Ads may have been switched on or off in the settings meanwhile.
    if (mod && !Locked(selectedIndex)) CheckAd();
}

void FreeRideMenu::OnDisable() {
    if (moveablePanel) moveablePanel->onUpdateIndex.RemoveListener(trackListener_);
    trackListener_ = 0;
}

void FreeRideMenu::SpawnTracks() {
    DataResources* data = DataResources::Instance();
    // Existing tabs mean the strip is already built, so a repeated call adds no second set of
    // tiles.
    if (!data || !trackTabTemplate || !spawnedTabs.empty()) return;
    allTrack = &data->freeTracks;
    selectedIndex = 0;
    std::vector<Transform*> tiles;
    for (size_t i = 0; i < allTrack->size(); ++i) {
        GameObject* tile = Instantiate(trackTabTemplate.get(), trackContainer.get());
        tile->SetActive(true);
        auto* tab = tile->GetComponent<TrackTab>();
        if (tab) tab->Setup((*allTrack)[i], StaticData::FreeRideProgress());
        tiles.push_back(tile->transform());
        auto* select = tile->AddComponent<SelectableTab>();
        select->id = int(i);
        select->p = moveablePanel.get();
        spawnedTabs.emplace_back(tab);
    }
    if (moveablePanel) moveablePanel->SetupSnapper(tiles, 0);
    // With an empty catalogue this logs index 0 of count 0 and stores nothing, and Locked(0) below
    // then turns the race button off.
    UpdateTrack();
    if (raceButton) raceButton->interactable = !Locked(0);
}

// A bad index or a tile without a TrackTab counts as locked: with 3 tabs, index 3 returns true
// before the vector is read.
bool FreeRideMenu::Locked(int index) const {
    if (index < 0 || index >= int(spawnedTabs.size()) || !spawnedTabs[size_t(index)]) return true;
    return spawnedTabs[size_t(index)]->IsLocked();
}

void FreeRideMenu::SetStatLevel(int index) {
    if (index == selectedIndex || !allTrack || index < 0 || index >= int(allTrack->size())) return;
    selectedIndex = index;
    mod = &(*allTrack)[size_t(index)];
    UpdateTrack();
    const bool open = !Locked(index);
    if (raceButton) raceButton->interactable = open;
    if (open) CheckAd();
}

void FreeRideMenu::UpdateTrack() {
    const size_t count = allTrack ? allTrack->size() : 0;
    if (selectedIndex < 0 || size_t(selectedIndex) >= count) {
        Log("error index " + std::to_string(selectedIndex) + " track count " + std::to_string(count));
        return;
    }
    TrackSelection::Store((*allTrack)[size_t(selectedIndex)], selectedIndex);
}

void FreeRideMenu::CheckAd() {
    onWithoutAd.Invoke();
    if (mod && TrackSelection::NeedsAd(*mod)) onAd.Invoke();
}

void FreeRideMenu::ShowAd() {
    TrackSelection::ShowAdToOpen(*this, [this] { UnlockTrack(); });
}

void FreeRideMenu::UnlockTrack() {
    // Marked before CheckAd, which asks NeedsAd again for the same track.
    if (mod) TrackSelection::MarkAdWatched(*mod);
    CheckAd();
}
