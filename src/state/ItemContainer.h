#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/Reflection.h"

/// One garage item (a bike or a piece of rider gear).
struct ItemClass {
    std::string name;
    int id = 0;             // unique within its category; the profile's owned list stores it
    int price = 0;          // money
    int stars = 0;          // minimum star count to buy
    bool isLocked = false;  // set by the shop each time it lists the items
    bool isOwned = false;   // set by the shop
    std::string pathItem;   // texture/material name inside the category's resource folder
    std::string pathIcon;

    static constexpr auto fields() {
        return std::tuple{field("name", &ItemClass::name),         field("id", &ItemClass::id),
                          field("price", &ItemClass::price),       field("stars", &ItemClass::stars),
                          field("isLocked", &ItemClass::isLocked), field("isOwned", &ItemClass::isOwned),
                          field("pathItem", &ItemClass::pathItem), field("pathIcon", &ItemClass::pathIcon)};
    }
};

/// The items of one category in shop order (a tile's index is the item's index here).
struct ItemContainer {
    std::vector<ItemClass> items;

    static constexpr auto fields() { return std::tuple{field("items", &ItemContainer::items)}; }
};
