#pragma once
#include <tuple>
#include <vector>

#include "platform/Reflection.h"

/// One rider's points in a career event.
struct RaceProgress {
    int id = 0;  // rider id; 0 is the player
    int totalPoint = 0;

    static constexpr auto fields() {
        return std::tuple{field("id", &RaceProgress::id), field("totalPoint", &RaceProgress::totalPoint)};
    }
};

/// Standings of one career event ("data_<event>.json"), first place first.
struct RaceProgressContainer {
    std::vector<RaceProgress> datas;

    static constexpr auto fields() { return std::tuple{field("datas", &RaceProgressContainer::datas)}; }
};
