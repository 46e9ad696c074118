/*
 * Announces what a race earned. AddStar stores the result, and CheckTrophy either presents a
 * trophy or starts the tile sequence at once. SpawnRoutine then goes through garage items, the
 * free-ride track and the career track in turn, with Announce making each tile. The item lists are
 * filled by BuildLists after a fixed update, so the sequence has to start later than that.
 */
#include "frontend/UnlockedManager.h"

#include "frontend/TextureSpriteManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Singleton.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/DataResources.h"

namespace {
const bool registered = RegisterComponent<UnlockedManager>("UnlockedManager");

/// The tile's picture: its first child's first child.
Image* PictureOf(GameObject* tile) {
    Transform* frame = tile->transform()->childCount() > 0 ? tile->transform()->GetChild(0) : nullptr;
    Transform* picture = frame && frame->childCount() > 0 ? frame->GetChild(0) : nullptr;
    return picture ? picture->gameObject()->GetComponent<Image>() : nullptr;
}

void AppendItems(const ItemContainer& items, std::vector<UnlockedManager::UnlockableItem>& out) {
    for (const ItemClass& item : items.items) out.push_back({item.stars, item.pathIcon});
}
}  // namespace

void UnlockedManager::Awake() { ClaimSingleton(instance, this); }

void UnlockedManager::OnDestroy() {
    // A duplicate that lost the claim must not clear the live instance.
    if (instance.get() == this) instance = nullptr;
}

void UnlockedManager::Start() {
    unlockableItems.clear();
    unlockableItemsTracks.clear();
    StartCoroutine(BuildLists());
}

Task UnlockedManager::BuildLists() {
    co_await WaitForFixedUpdate();
    const DataResources* data = DataResources::Instance();
    if (!data) co_return;
    for (const ItemContainer* items : {&data->bikeContainer, &data->clotheContainer, &data->helmetContainer,
                                       &data->glassesContainer, &data->gloveContainer, &data->bootsContainer})
        AppendItems(*items, unlockableItems);
    // Catalogue order is kept because SpawnRoutine uses indexFree as a position in this list.
    for (const TrackModel& t : data->freeTracks) unlockableItemsTracks.push_back({t.star, t.trackIconPath});
}

void UnlockedManager::AddStar(int star, bool newTrack, int trackId, int indexFree, const TrophyModel* trophy) {
    _star = star;
    _newTrack = newTrack;
    _trackId = trackId;
    _indexFree = indexFree;
    hasTrophy = trophy != nullptr;
    // Copied, so the caller's trophy need not outlive this call.
    trophyModel = trophy ? *trophy : TrophyModel{};
    handedOver = true;
    CheckTrophy();
}

void UnlockedManager::CheckTrophy() {
    if (!hasTrophy) {
        SpawnUnlockedItems();
        return;
    }
    // With a trophy the tiles are not started here; they wait for a call to SpawnUnlockedItems,
    // which scenes can bind.
    onUnlockTrophy.Invoke();
    if (trophyText) trophyText->SetText("You got " + trophyModel.trophyName + " Trophy");
    if (trophyTab) trophyTab->SetSprite(TextureSpriteManager::GetSprite(trophyModel.iconPath));
}

void UnlockedManager::SpawnUnlockedItems() { StartCoroutine(SpawnRoutine(_star, _newTrack, _trackId, _indexFree)); }

// `path` is taken by value so that it stays valid in the coroutine across the wait.
Task UnlockedManager::Announce(std::string path, bool hideFrame) {
    // Only the first announcement raises onSpawning and takes the longer wait.
    if (!called) {
        onSpawning.Invoke();
        called = true;
        co_await WaitForSeconds(kFirstTileWait);
    }
    shown.push_back(path);
    if (!tab) {
        Log("unlocked: no tile template to show " + path);
        co_return;
    }
    GameObject* tile = Instantiate(tab.get(), container.get());
    tile->SetActive(true);
    tiles.emplace_back(tile);
    Image* picture = PictureOf(tile);
    if (!picture) co_return;
    picture->SetSprite(TextureSpriteManager::GetSprite(path));
    // Only the frame's Image is switched off, as its object is also the picture's parent.
    if (hideFrame)
        if (Image* frame = picture->transform()->parent()->gameObject()->GetComponent<Image>())
            frame->SetEnabled(false);
}

Task UnlockedManager::SpawnRoutine(int star, bool newTrack, int trackId, int indexFree) {
    const int newStar = lastStar + star;
    // Loops over a copy, since the waits inside let other code change the list meanwhile.
    for (const UnlockableItem& item : std::vector<UnlockableItem>(unlockableItems)) {
        // The range includes its lower end only: with lastStar 10 and 3 stars earned, items at 10,
        // 11 and 12 are announced and one at 13 is not.
        if (item.star < lastStar || item.star >= newStar) continue;
        co_await Announce(item.path, false);
        co_await WaitForSeconds(kTileWait);
    }
    if (indexFree >= 0 && indexFree < int(unlockableItemsTracks.size())) {
        co_await Announce(unlockableItemsTracks[size_t(indexFree)].path, true);
        co_await WaitForSeconds(kTileWait);
    }
    const DataResources* data = DataResources::Instance();
    // Here trackId is a position in freeRideTracks, not a track's id.
    if (newTrack && data && trackId >= 0 && trackId < int(data->freeRideTracks.size()))
        co_await Announce(data->freeRideTracks[size_t(trackId)].trackSpritePath, true);
    sequenceDone = true;
}
