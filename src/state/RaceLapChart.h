#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/Reflection.h"

/// One rider's place and race time at every lap line, in lap order.
struct RiderLapLines {
    int riderId = 0;           // 0 is the player
    std::vector<int> places;   // 1-based place when crossing each lap line
    std::vector<float> times;  // seconds since the start when crossing each lap line

    static constexpr auto fields() {
        return std::tuple{field("riderId", &RiderLapLines::riderId), field("places", &RiderLapLines::places),
                          field("times", &RiderLapLines::times)};
    }
};

/// Lap-by-lap picture of one race, stored beside "riderids" under a key of its own so the
/// finishing-order format stays as it is. A missing or broken record only leaves the chart out.
struct RaceLapChart {
    std::vector<RiderLapLines> riders;  // grid order

    static constexpr const char* kPrefKey = "riderlaps";

    /// The rider's lines, or null.
    const RiderLapLines* Of(int riderId) const {
        for (const RiderLapLines& r : riders)
            if (r.riderId == riderId) return &r;
        return nullptr;
    }
    /// True when every rider's places and times pair up, places lie in 1..riders and times
    /// never go back: what the chart needs to draw without guessing.
    bool IsConsistent() const {
        const int n = int(riders.size());
        for (const RiderLapLines& r : riders) {
            if (r.places.size() != r.times.size()) return false;
            for (size_t i = 0; i < r.places.size(); ++i) {
                if (r.places[i] < 1 || r.places[i] > n) return false;
                if (!(r.times[i] >= 0) || (i > 0 && r.times[i] < r.times[i - 1])) return false;
            }
        }
        return true;
    }

    static constexpr auto fields() { return std::tuple{field("riders", &RaceLapChart::riders)}; }
};
