#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"

class Button;
class GameObject;
class MoveablePanel;
class Text;
class TrackTab;
class Transform;
struct TrackModel;

/// The career panel: an upper strip of places (championships) and, once the player confirms a
/// place, a lower strip of its tracks; the centred track is the race selection. A track that
/// needs a rewarded ad raises onAd until one was watched for it.
class CareerMenu : public Component {
public:
    /// One place: a contiguous range of the career list.
    struct PlaceIndexes {
        std::string trackName;
        int minIndex = 0;  // inclusive
        int maxIndex = 0;  // exclusive
        std::string iconPath;

        static constexpr auto fields() {
            return std::tuple{field("trackName", &PlaceIndexes::trackName), field("minIndex", &PlaceIndexes::minIndex),
                              field("maxIndex", &PlaceIndexes::maxIndex), field("iconPath", &PlaceIndexes::iconPath)};
        }
    };

    Ref<Button> raceButton;
    Ref<GameObject> trackTabTemplate;
    Ref<GameObject> placeTabTemplate;
    Ref<Transform> placeContainer;
    Ref<Transform> trackContainer;
    Ref<MoveablePanel> moveablePlacesPanel;
    Ref<MoveablePanel> moveablePanel;
    Ref<Text> placeNameText;  // the centred place's name
    std::vector<PlaceIndexes> placeIndexes;
    UIEvent onFree;
    UIEvent onAd;
    UIEvent onWithoutAd;
    bool isTesting = false;

    std::vector<TrackModel*> allTrack;  // the spawned place's tracks, records of the catalogue
    std::vector<Ref<TrackTab>> spawnedTabs;
    std::vector<Ref<GameObject>> spawnedPlaces;
    int selectedIndex = 0;
    int selectedIndexPlace = -1;
    int indexSpawn = -1;
    TrackModel* mod = nullptr;

    void SpawnPlaces();
    void OnPlaceUpdated(int index);
    void SpawnTracks();
    void SetStatLevel(int index);
    void UpdateTrack();
    void CheckAd();
    void ShowAd();
    void UnlockTrack();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("raceButton", &CareerMenu::raceButton),
                          field("trackTabTemplate", &CareerMenu::trackTabTemplate),
                          field("placeTabTemplate", &CareerMenu::placeTabTemplate),
                          field("placeContainer", &CareerMenu::placeContainer),
                          field("trackContainer", &CareerMenu::trackContainer),
                          field("moveablePlacesPanel", &CareerMenu::moveablePlacesPanel),
                          field("moveablePanel", &CareerMenu::moveablePanel),
                          field("placeNameText", &CareerMenu::placeNameText),
                          field("placeIndexes", &CareerMenu::placeIndexes),
                          field("onFree", &CareerMenu::onFree),
                          field("onAd", &CareerMenu::onAd),
                          field("onWithoutAd", &CareerMenu::onWithoutAd),
                          field("isTesting", &CareerMenu::isTesting)};
    }
    static constexpr auto methods() {
        return std::tuple{method("SpawnTracks", &CareerMenu::SpawnTracks), method("ShowAd", &CareerMenu::ShowAd)};
    }

private:
    bool FillTracks(const PlaceIndexes& place);
    void SetRaceButton();
    int placeListener_ = 0;
    int trackListener_ = 0;
};
