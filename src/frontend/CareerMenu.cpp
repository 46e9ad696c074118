/*
 * Builds the place strip once and replaces the track strip when SpawnTracks is called for a place
 * other than the one last spawned. The strips report their centred tile through onUpdateIndex:
 * OnPlaceUpdated just records the place and shows its name, while SetStatLevel stores the track,
 * sets the race button and checks for an ad. allTrack, spawnedTabs and the track tiles' ids share
 * one index, so they have to be filled together. mod stays null until the first track strip is
 * built.
 */
#include "frontend/CareerMenu.h"

#include "ads/AdManager.h"
#include "frontend/TextureSpriteManager.h"
#include "frontend/TrackSelection.h"
#include "frontend/TrackTab.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/DataResources.h"
#include "state/StaticData.h"
#include "ui/MoveablePanel.h"
#include "ui/SelectableTab.h"

namespace {
const bool registered = RegisterComponent<CareerMenu>("CareerMenu");

// Callers pass the tile's position as id, the same number that indexes placeIndexes or allTrack.
void AddSelectableTab(GameObject* tile, int id, MoveablePanel* strip) {
    auto* tab = tile->AddComponent<SelectableTab>();
    tab->id = id;
    tab->p = strip;
}
}  // namespace

void CareerMenu::Awake() {
    // -1 matches no place, so the OnPlaceUpdated(0) made while spawning is not dismissed as a
    // repeat.
    selectedIndexPlace = -1;
    indexSpawn = -1;
    SpawnPlaces();
}

void CareerMenu::Start() {
    if (AdManager* ads = AdManager::instance.get()) ads->RequestCarreerr();
}

// The listener ids are kept so that OnDisable can remove exactly these two; without that,
// reopening the panel would handle each report twice.
void CareerMenu::OnEnable() {
    if (StaticData* state = StaticData::Instance()) state->isFreeRide = false;
    if (moveablePlacesPanel)
        placeListener_ = moveablePlacesPanel->onUpdateIndex.AddListener([this](int i) { OnPlaceUpdated(i); });
    if (moveablePanel)
        trackListener_ = moveablePanel->onUpdateIndex.AddListener([this](int i) { SetStatLevel(i); });
    // Ads may have been switched on or off in the settings meanwhile.
    if (mod && raceButton && raceButton->interactable) CheckAd();
}

void CareerMenu::OnDisable() {
    if (moveablePlacesPanel) moveablePlacesPanel->onUpdateIndex.RemoveListener(placeListener_);
    if (moveablePanel) moveablePanel->onUpdateIndex.RemoveListener(trackListener_);
    placeListener_ = trackListener_ = 0;
}

void CareerMenu::SpawnPlaces() {
    if (!spawnedPlaces.empty() || !placeTabTemplate) return;
    selectedIndexPlace = -1;
    std::vector<Transform*> tiles;
    for (size_t i = 0; i < placeIndexes.size(); ++i) {
        GameObject* tile = Instantiate(placeTabTemplate.get(), placeContainer.get());
        tile->SetActive(true);
        if (auto* image = tile->GetComponent<Image>())
            image->SetSprite(TextureSpriteManager::GetSprite(placeIndexes[i].iconPath));
        tiles.push_back(tile->transform());
        AddSelectableTab(tile, int(i), moveablePlacesPanel.get());
        spawnedPlaces.emplace_back(tile);
    }
    // Selects the first place by hand, which raises onFree, fills in the name and moves
    // selectedIndexPlace from -1 to 0, the start index given to the snapper below.
    OnPlaceUpdated(0);
    if (moveablePlacesPanel) moveablePlacesPanel->SetupSnapper(tiles, selectedIndexPlace);
}

// The track tiles stay as they are here, so selectedIndexPlace can differ from indexSpawn until
// SpawnTracks is called.
void CareerMenu::OnPlaceUpdated(int index) {
    if (index == selectedIndexPlace) return;
    onFree.Invoke();
    selectedIndexPlace = index;
    if (placeNameText && index >= 0 && index < int(placeIndexes.size()))
        placeNameText->SetText(placeIndexes[size_t(index)].trackName);
}

// Checks the range before touching allTrack. With 10 records, 7 to 10 yields records 7, 8 and 9,
// while 7 to 11 and 4 to 4 are refused. True therefore means at least one track, which SpawnTracks
// relies on for allTrack[0].
bool CareerMenu::FillTracks(const PlaceIndexes& place) {
    DataResources* data = DataResources::Instance();
    const int count = data ? int(data->freeRideTracks.size()) : 0;
    // Without a catalogue the count is 0 and no range can pass, so data is not null beyond this
    // check.
    if (place.minIndex < 0 || place.maxIndex > count || place.minIndex >= place.maxIndex) {
        Log("career menu: place '" + place.trackName + "' covers tracks " + std::to_string(place.minIndex) +
            " to " + std::to_string(place.maxIndex) + " of " + std::to_string(count));
        return false;
    }
    allTrack.clear();
    // These point into the catalogue's own vector; a reallocation of freeRideTracks would leave
    // allTrack and mod dangling.
    for (int i = place.minIndex; i < place.maxIndex; ++i)
        allTrack.push_back(&data->freeRideTracks[size_t(i)]);
    return true;
}

void CareerMenu::SpawnTracks() {
    if (selectedIndexPlace == indexSpawn) return;
    for (const auto& tab : spawnedTabs)
        if (tab) Destroy(tab->gameObject());
    spawnedTabs.clear();
    if (selectedIndexPlace < 0 || selectedIndexPlace >= int(placeIndexes.size())) {
        Log("career menu: no place " + std::to_string(selectedIndexPlace));
        return;
    }
    if (!FillTracks(placeIndexes[size_t(selectedIndexPlace)]) || !trackTabTemplate) return;
    selectedIndex = 0;
    mod = allTrack[0];
    std::vector<Transform*> tiles;
    for (size_t j = 0; j < allTrack.size(); ++j) {
        GameObject* tile = Instantiate(trackTabTemplate.get(), trackContainer.get());
        tile->SetActive(true);
        auto* tab = tile->GetComponent<TrackTab>();
        if (tab) tab->Setup(*allTrack[j], StaticData::CareerProgress());
        tiles.push_back(tile->transform());
        AddSelectableTab(tile, int(j), moveablePanel.get());
        // Added even when the tile has no TrackTab, to stay in step with allTrack; SetRaceButton
        // treats the empty entry as locked.
        spawnedTabs.emplace_back(tab);
    }
    if (moveablePanel) moveablePanel->SetupSnapper(tiles, 0);
    SetRaceButton();
    UpdateTrack();
    CheckAd();
    indexSpawn = selectedIndexPlace;
}

void CareerMenu::SetRaceButton() {
    const bool open = selectedIndex >= 0 && selectedIndex < int(spawnedTabs.size()) &&
                      spawnedTabs[size_t(selectedIndex)] && !spawnedTabs[size_t(selectedIndex)]->IsLocked();
    if (raceButton) raceButton->interactable = open;
}

void CareerMenu::SetStatLevel(int index) {
    if (index == selectedIndex || index < 0 || index >= int(allTrack.size())) return;
    selectedIndex = index;
    mod = allTrack[size_t(index)];
    UpdateTrack();
    // Has to precede the ad check, which reads the button state set here; a locked track raises
    // neither ad event.
    SetRaceButton();
    if (raceButton && raceButton->interactable) CheckAd();
}

void CareerMenu::UpdateTrack() {
    if (selectedIndex < 0 || selectedIndex >= int(allTrack.size())) {
        Log("error index " + std::to_string(selectedIndex) + " track count " +
            std::to_string(allTrack.size()));
        return;
    }
    TrackSelection::Store(*allTrack[size_t(selectedIndex)], selectedIndex);
}

void CareerMenu::CheckAd() {
    // Raised first as a reset, with onAd following if an ad is still owed, so listeners can get
    // both in one call.
    onWithoutAd.Invoke();
    if (!isTesting && mod && TrackSelection::NeedsAd(*mod)) onAd.Invoke();
}

void CareerMenu::ShowAd() {
    TrackSelection::ShowAdToOpen(*this, [this] { UnlockTrack(); });
}

void CareerMenu::UnlockTrack() {
    if (mod) TrackSelection::MarkAdWatched(*mod);
    CheckAd();
}
