#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/Reflection.h"

/// The player profile, stored whole as "Inventory.json". Key order on disk is the field order.
/// Note the crossed names: `trackProgress` holds free-ride ids, `trackFreeRideProgress` career ids.
struct ModelContainer {
    int money = 50;
    int fps = 2;  // index into StaticData::fpsList
    int star = 10;
    std::string username = "Player";
    std::vector<int> trackProgress{0};
    std::vector<int> trackFreeRideProgress{100, 110, 115, 120, 125, 130};
    std::vector<int> trophies;  // indices into DataResources::trophies
    std::vector<int> bikes;
    std::vector<int> clothes;
    std::vector<int> helmets;
    std::vector<int> glasses;
    std::vector<int> gloves;
    std::vector<int> boots;

    /// Career tracks that are always open, in the order Check appends them.
    static constexpr int kStartCareerIds[] = {100, 110, 115, 120, 125, 130};
    static constexpr int kStartFreeRideId = 0;

    /// Puts back the tracks that are open from the start; changes memory only.
    void Check();

    static constexpr auto fields() {
        return std::tuple{field("money", &ModelContainer::money),
                          field("fps", &ModelContainer::fps),
                          field("star", &ModelContainer::star),
                          field("username", &ModelContainer::username),
                          field("trackProgress", &ModelContainer::trackProgress),
                          field("trackFreeRideProgress", &ModelContainer::trackFreeRideProgress),
                          field("trophies", &ModelContainer::trophies),
                          field("bikes", &ModelContainer::bikes),
                          field("clothes", &ModelContainer::clothes),
                          field("helmets", &ModelContainer::helmets),
                          field("glasses", &ModelContainer::glasses),
                          field("gloves", &ModelContainer::gloves),
                          field("boots", &ModelContainer::boots)};
    }
};
