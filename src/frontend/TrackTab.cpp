/*
 * Fills one track tile from a track record, taking the lock overlay and the picture's tint from
 * whether the id is in the progress list.
 */
#include "frontend/TrackTab.h"

#include <algorithm>

#include "frontend/TextureSpriteManager.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
const bool registered = RegisterComponent<TrackTab>("TrackTab");
}

void TrackTab::Setup(const TrackModel& lvl, const std::vector<int>& progress) {
    isLocked = std::find(progress.begin(), progress.end(), lvl.id) == progress.end();
    if (locked) locked->SetActive(isLocked);
    // A copy: later changes to the caller's record reach the tile only through another Setup.
    level = lvl;
    if (trackImage) {
        trackImage->SetSprite(TextureSpriteManager::GetSprite(lvl.trackIconPath));
        trackImage->color = isLocked ? kLockedTint : Color::white();
    }
    if (trackName) trackName->SetText(lvl.trackName);
}
