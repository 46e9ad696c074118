#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class GameObject;
class Image;
class TrophyManager;
struct TrophyModel;

/// One trophy of the cabinet: in colour once won, a black silhouette until then.
class TrophyTab : public Component {
public:
    static constexpr float kDelayPerTile = 0.07f;  // seconds between the tiles' entrances

    Ref<Image> trophyImage;
    Ref<GameObject> hover;  // shown while the tile is selected
    TrophyModel* model = nullptr;  // the catalogue's record
    Ref<TrophyManager> trophyManager;

    void Set(TrophyModel& trophy, TrophyManager* manager, int index);
    void Click();
    void ActivateHover(bool stat);

    static constexpr auto fields() {
        return std::tuple{field("trophyImage", &TrophyTab::trophyImage), field("hover", &TrophyTab::hover)};
    }
    static constexpr auto methods() { return std::tuple{method("Click", &TrophyTab::Click)}; }
};
