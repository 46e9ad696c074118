#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"

class Button;
class GameObject;
class MoveablePanel;
class TrackTab;
class Transform;
struct TrackModel;

/// The free-ride panel: one strip of every free-ride track; the centred track is the race
/// selection, gated by a rewarded ad as in the career.
class FreeRideMenu : public Component {
public:
    Ref<Button> raceButton;
    Ref<GameObject> trackTabTemplate;
    Ref<Transform> trackContainer;
    Ref<MoveablePanel> moveablePanel;
    UIEvent onAd;
    UIEvent onWithoutAd;

    std::vector<TrackModel>* allTrack = nullptr;  // the catalogue's own list
    std::vector<Ref<TrackTab>> spawnedTabs;
    int selectedIndex = 0;
    TrackModel* mod = nullptr;  // unset until the player centres another track

    void SpawnTracks();
    void SetStatLevel(int index);
    void UpdateTrack();
    void CheckAd();
    void ShowAd();
    void UnlockTrack();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("raceButton", &FreeRideMenu::raceButton),
                          field("trackTabTemplate", &FreeRideMenu::trackTabTemplate),
                          field("trackContainer", &FreeRideMenu::trackContainer),
                          field("moveablePanel", &FreeRideMenu::moveablePanel),
                          field("onAd", &FreeRideMenu::onAd),
                          field("onWithoutAd", &FreeRideMenu::onWithoutAd)};
    }
    static constexpr auto methods() { return std::tuple{method("ShowAd", &FreeRideMenu::ShowAd)}; }

private:
    bool Locked(int index) const;
    int trackListener_ = 0;
};
