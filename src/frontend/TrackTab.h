#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "state/TrackModel.h"

class Image;
class Text;
class GameObject;

/// One track tile of the career and free-ride strips.
class TrackTab : public Component {
public:
    static constexpr Color kLockedTint{0.7f, 0.7f, 0.7f, 1};

    Ref<GameObject> locked;  // shown over a locked track
    Ref<Image> trackImage;
    Ref<Text> trackName;  // the track's name under the picture
    TrackModel level;
    bool isLocked = false;

    bool IsLocked() const { return isLocked; }
    /// Shows `lvl`, locked unless `progress` (track ids) holds its id.
    void Setup(const TrackModel& lvl, const std::vector<int>& progress);

    static constexpr auto fields() {
        return std::tuple{field("locked", &TrackTab::locked), field("trackImage", &TrackTab::trackImage),
                          field("trackName", &TrackTab::trackName)};
    }
};
