/*
 * Ties one tile to an id, a picture and a click listener, and swaps its own image with the hover
 * object.
 */
#include "frontend/ItemTab.h"

#include "platform/GameObject.h"

namespace {
const bool registered = RegisterComponent<ItemTab>("ItemTab");
}

void ItemTab::Set(int id, std::shared_ptr<Sprite> sprite, OnItemClicked::Listener clicked) {
    idItem = id;
    // Dropping old listeners first keeps a reused tile from notifying its previous user.
    onItemClicked.RemoveAllListeners();
    if (clicked) onItemClicked.AddListener(std::move(clicked));
    if (Image* i = itemImage.get()) i->SetSprite(std::move(sprite));
}

void ItemTab::Click() { onItemClicked.Invoke(idItem); }

void ItemTab::ActivateHover(bool stat) {
    if (GameObject* h = hover.get()) h->SetActive(stat);
    if (Image* i = GetComponent<Image>()) i->SetEnabled(!stat);
}
