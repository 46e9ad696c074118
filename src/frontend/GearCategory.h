#pragma once
// The only differences between the six garage shops (bike, suit, helmet, goggles, gloves, boots):
// one row per category, so one menu and one tile implementation serve all six.
#include <span>
#include <string>
#include <vector>

#include "state/ItemContainer.h"

class DataResources;
struct ModelContainer;
class RiderQualty;

enum class GearKind { Bike = 0, Suit = 1, Helmet = 2, Goggles = 3, Gloves = 4, Boots = 5 };

struct GearCategory {
    GearKind kind;
    const char* menuName;  // the registered menu and tile names
    const char* tabName;
    const char* word;  // "Bike", "Suit", ... in the buy question
    ItemContainer DataResources::*container;
    std::vector<int> ModelContainer::*owned;
    std::string RiderQualty::*look;  // what the rider shows
    void (RiderQualty::*loader)(const std::string& shader);
    std::string* equipped;  // GarageManager's equipped name of the category

    static const GearCategory& Of(GearKind kind);
    /// Every category in the order the equipped look is put back: bike, suit, boots, helmet,
    /// goggles, gloves.
    static std::span<const GearCategory> All();
};
