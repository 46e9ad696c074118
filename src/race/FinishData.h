#pragma once
#include <string>
#include <tuple>

#include "platform/Reflection.h"

/// One row of the results table.
struct FinishData {
    std::string name;
    std::string times;  // the total time text
    bool isPlayer = false;
    std::string bestTimes;  // the best lap text

    static constexpr auto fields() {
        return std::tuple{field("name", &FinishData::name), field("times", &FinishData::times),
                          field("isPlayer", &FinishData::isPlayer), field("bestTimes", &FinishData::bestTimes)};
    }
};
