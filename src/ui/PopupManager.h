#pragma once
// Opens confirmation popups (buying, quitting, a new game): a copy of `popupTemplate` under
// `container`, newest last in `spawnedPopups`. One per scene, reached through `instance`.
//     PopupManager::instance->Set("Are you sure want to buy this bike?", {[this] { Buy(); }}, "Sure");
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"
#include "ui/Popup.h"

class PopupManager : public Component {
public:
    static inline Ref<PopupManager> instance;
    Ref<GameObject> popupTemplate;
    Ref<Transform> container;
    std::vector<Ref<Popup>> spawnedPopups;

    /// The opened popup, or null (with a log line) when the scene gave no usable template.
    Popup* Set(const std::string& text, std::vector<Popup::Callback> callbacks, const std::string& rightText,
               Popup::Callback cancelAction = nullptr);
    void RemoveSpawned(Popup* popup);
    /// The newest open popup, or null.
    Popup* Topmost() const;

    void Awake() override;

    static constexpr auto fields() {
        return std::tuple{field("popupTemplate", &PopupManager::popupTemplate),
                          field("container", &PopupManager::container)};
    }
};
