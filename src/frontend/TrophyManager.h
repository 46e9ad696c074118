#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class GameObject;
class Image;
class LeantweenEditor;
class Text;
class TrophyTab;
class Transform;

/// The trophy cabinet: one tile per catalogue trophy; a click opens the detail panel with the
/// trophy's name and, for a missing one, its clue; clicking the same tile again closes it.
class TrophyManager : public Component {
public:
    Ref<GameObject> trophyTemplate;
    Ref<Transform> trophyContainer;
    Ref<Text> trophyName;
    Ref<Text> trophyClue;
    Ref<Image> trophyImage;
    std::vector<Ref<LeantweenEditor>> leantweens;  // animation 0 opens the detail panel, 1 closes it
    Ref<TrophyTab> selectedModel;
    std::vector<Ref<TrophyTab>> spawnedTabs;
    bool animated = false;

    void Spawn();
    void Click(TrophyTab* model, Image* im);

    void Start() override;
    void OnEnable() override;

    static constexpr auto fields() {
        return std::tuple{field("trophyTemplate", &TrophyManager::trophyTemplate),
                          field("trophyContainer", &TrophyManager::trophyContainer),
                          field("trophyName", &TrophyManager::trophyName),
                          field("trophyClue", &TrophyManager::trophyClue),
                          field("trophyImage", &TrophyManager::trophyImage),
                          field("leantweens", &TrophyManager::leantweens)};
    }

private:
    void HideHovers();
    void PlayAll(int animation);
};
