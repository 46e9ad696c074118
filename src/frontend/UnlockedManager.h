#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"
#include "state/TrophyModel.h"

class Image;
class Text;
class Transform;
class GameObject;

/// The announcer on the results screen: first the trophy the race won, then one tile per garage
/// item whose star minimum the race's stars passed, the free-ride track and the career track the
/// race opened.
class UnlockedManager : public Component {
public:
    /// Something the race may have made reachable: its star minimum and its picture.
    struct UnlockableItem {
        int star = 0;
        std::string path;

        static constexpr auto fields() {
            return std::tuple{field("star", &UnlockableItem::star), field("path", &UnlockableItem::path)};
        }
    };

    static constexpr float kFirstTileWait = 0.5f;  // seconds after onSpawning
    static constexpr float kTileWait = 0.1f;

    static inline Ref<UnlockedManager> instance;

    int lastStar = 0;  // the player's stars before this race, written by the results screen
    Ref<GameObject> tab;  // one tile; its first child's first child shows the picture
    Ref<Image> trophyTab;
    Ref<Text> trophyText;
    Ref<Transform> container;
    std::vector<UnlockableItem> unlockableItems;        // every garage item
    std::vector<UnlockableItem> unlockableItemsTracks;  // every free-ride track
    UIEvent onSpawning;
    UIEvent onUnlockTrophy;
    TrophyModel trophyModel;  // meaningful while hasTrophy
    bool hasTrophy = false;
    int _star = 0;
    int _trackId = 0;
    int _indexFree = -1;
    bool _newTrack = false;
    bool called = false;

    // Run-time read-outs.
    bool handedOver = false;          // AddStar has run
    bool sequenceDone = false;        // the tile sequence ran to its end
    std::vector<std::string> shown;   // pictures announced, in order
    std::vector<Ref<GameObject>> tiles;

    /// The race's earnings; `trophy` is null in free ride and when no new trophy was won.
    void AddStar(int star, bool newTrack, int trackId, int indexFree, const TrophyModel* trophy);
    void CheckTrophy();
    void SpawnUnlockedItems();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        return std::tuple{field("lastStar", &UnlockedManager::lastStar), field("tab", &UnlockedManager::tab),
                          field("trophyTab", &UnlockedManager::trophyTab),
                          field("trophyText", &UnlockedManager::trophyText),
                          field("container", &UnlockedManager::container),
                          field("onSpawning", &UnlockedManager::onSpawning),
                          field("onUnlockTrophy", &UnlockedManager::onUnlockTrophy)};
    }
    static constexpr auto methods() {
        return std::tuple{method("SpawnUnlockedItems", &UnlockedManager::SpawnUnlockedItems)};
    }

private:
    Task BuildLists();
    Task SpawnRoutine(int star, bool newTrack, int trackId, int indexFree);
    Task Announce(std::string path, bool hideFrame);
};
