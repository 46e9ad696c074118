#pragma once
#include <string>
#include <tuple>

#include "platform/Reflection.h"

/// One trophy. Its id equals its index in DataResources::trophies.
struct TrophyModel {
    int id = 0;
    std::string trophyName;
    std::string clue;
    std::string iconPath;
    bool isLocked = false;  // set by the trophy screen: not won yet

    static constexpr auto fields() {
        return std::tuple{field("id", &TrophyModel::id), field("trophyName", &TrophyModel::trophyName),
                          field("clue", &TrophyModel::clue), field("iconPath", &TrophyModel::iconPath),
                          field("isLocked", &TrophyModel::isLocked)};
    }
};
