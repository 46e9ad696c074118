#pragma once
#include <memory>
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ValueEvent.h"

/// The event of a spare tile: the clicked item's id.
using OnItemClicked = ValueEvent<int>;

/// A spare item tile for lists that pass ids around (no shop creates it): it shows a picture, and
/// a click raises `onItemClicked` with its id; while hovered its own image gives way to `hover`.
class ItemTab : public Component {
public:
    Ref<Image> itemImage;
    Ref<GameObject> hover;
    int idItem = 0;
    OnItemClicked onItemClicked;

    /// Keeps the id and shows the picture; `clicked` hears every click from now on.
    void Set(int id, std::shared_ptr<Sprite> sprite, OnItemClicked::Listener clicked);
    void Click();
    void ActivateHover(bool stat);

    static constexpr auto fields() {
        return std::tuple{field("itemImage", &ItemTab::itemImage), field("hover", &ItemTab::hover),
                          field("idItem", &ItemTab::idItem), field("onItemClicked", &ItemTab::onItemClicked)};
    }
    static constexpr auto methods() {
        return std::tuple{method("Click", &ItemTab::Click), method("ActivateHover", &ItemTab::ActivateHover)};
    }
};
