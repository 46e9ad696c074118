#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/Reflection.h"

/// One rider's line in the final order of a race.
struct RiderDetail {
    int riderId = 0;  // 0 is the player
    std::string userName;
    std::string times;        // total (or projected) race time as text
    std::string bestTimes;    // best lap as text, "--:--:---" without a completed lap
    float totalDistance = 0;  // metres of route covered
    float totalTimes = 0;     // seconds; the sort key of the order
    bool isFinish = false;

    static constexpr auto fields() {
        return std::tuple{field("riderId", &RiderDetail::riderId),
                          field("userName", &RiderDetail::userName),
                          field("times", &RiderDetail::times),
                          field("bestTimes", &RiderDetail::bestTimes),
                          field("totalDistance", &RiderDetail::totalDistance),
                          field("totalTimes", &RiderDetail::totalTimes),
                          field("isFinish", &RiderDetail::isFinish)};
    }
};

/// Final order of one race, handed from the race scene to the results scene under the
/// preference "riderids".
struct RiderPositions {
    std::vector<int> riders;               // winner first
    std::vector<RiderDetail> allUserInfo;  // same order as riders

    static constexpr const char* kPrefKey = "riderids";

    static constexpr auto fields() {
        return std::tuple{field("riders", &RiderPositions::riders),
                          field("allUserInfo", &RiderPositions::allUserInfo)};
    }
};
