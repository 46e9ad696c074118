/*
 * Binds a tile to its catalogue trophy, works out whether it has been won, and passes clicks on to
 * the TrophyManager that spawned it. Set has to run before Click has any effect.
 */
#include "frontend/TrophyTab.h"

#include <algorithm>

#include "frontend/TrophyManager.h"
#include "frontend/TextureSpriteManager.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/ui/Image.h"
#include "state/StaticData.h"
#include "state/TrophyModel.h"
#include "ui/LeantweenEditor.h"

namespace {
const bool registered = RegisterComponent<TrophyTab>("TrophyTab");

/// Staggers the tiles' entrance: the first step of the first animation waits its turn.
void DelayEntrance(LeantweenEditor* tween, float delay) {
    if (!tween || tween->AnimMainDatas.empty()) return;
    auto& objects = tween->AnimMainDatas.front().data;
    if (objects.empty() || objects.front().data.empty()) return;
    objects.front().data.front().delay = delay;
}
}  // namespace

void TrophyTab::Set(TrophyModel& trophy, TrophyManager* manager, int index) {
    // Tiles enter one after another: index 0 waits 0 s and index 3 waits 0.21 s.
    DelayEntrance(GetComponent<LeantweenEditor>(), float(index) * kDelayPerTile);
    trophyManager = manager;
    const auto& won = StaticData::Trophies();
    // Written to the shared catalogue record, not just the tile, because TrophyManager::Click
    // reads it to decide whether the clue shows.
    trophy.isLocked = std::find(won.begin(), won.end(), trophy.id) == won.end();
    if (trophyImage) {
        trophyImage->SetSprite(TextureSpriteManager::GetSprite(trophy.iconPath));
        trophyImage->color = trophy.isLocked ? Color::black() : Color::white();
    }
    // A pointer into the catalogue, which must therefore outlive the tile.
    model = &trophy;
    ActivateHover(false);
}

void TrophyTab::Click() {
    if (TrophyManager* manager = trophyManager.get()) manager->Click(this, trophyImage.get());
}

void TrophyTab::ActivateHover(bool stat) {
    if (hover) hover->SetActive(stat);
}
