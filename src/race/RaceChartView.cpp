/*
 * Turns a race's lap data into a chart of places and a chart of the player's lap times. Show draws
 * the places first, then passes rider 0's data to DrawLapTimes, which makes both the bars and the
 * text under them. Positions are shares of the chart from 0 to 1, and each chart is cleared before
 * drawing, so Show can be called again with new data.
 */
#include "race/RaceChartView.h"

#include <algorithm>

#include "platform/TypeRegistry.h"
#include "platform/ui/LineChart.h"
#include "platform/ui/Text.h"
#include "race/MotocrossUserInfo.h"

namespace {
const bool registered = RegisterComponent<RaceChartView>("RaceChartView");

// Muted colours for the computer riders, so the player's line stands out.
constexpr Color kRiderColors[] = {{0.35f, 0.65f, 0.95f, 0.9f}, {0.9f, 0.4f, 0.35f, 0.9f},
                                  {0.45f, 0.8f, 0.45f, 0.9f},  {0.75f, 0.5f, 0.9f, 0.9f},
                                  {0.35f, 0.85f, 0.85f, 0.9f}, {0.95f, 0.6f, 0.8f, 0.9f},
                                  {0.7f, 0.7f, 0.7f, 0.9f},    {0.6f, 0.5f, 0.3f, 0.9f}};
constexpr float kBarShare = 0.6f;     // of each lap's slot
constexpr float kBarBaseline = 0.8f;  // share of the fastest lap below the bars' foot

// Among 5 riders, first place is at 1, third at 0.5 and last at 0. A lone rider sits in the
// middle, which also avoids dividing by zero.
float PlaceHeight(int place, int riders) {
    return riders > 1 ? 1.0f - float(place - 1) / float(riders - 1) : 0.5f;
}
}  // namespace

void RaceChartView::Show(const RaceLapChart& laps, const std::vector<int>& order) {
    DrawPlaces(laps, order);
    DrawLapTimes(laps.Of(0));
}

void RaceChartView::DrawPlaces(const RaceLapChart& laps, const std::vector<int>& order) {
    LineChart* chart = placeChart.get();
    if (!chart) return;
    chart->Clear();
    const int riders = int(laps.riders.size());
    size_t lines = 0;
    for (const RiderLapLines& r : laps.riders) lines = std::max(lines, r.places.size());
    // Points are spaced by lines - 1, so a single lap line would divide by zero. The longest rider
    // sets the scale, and one with fewer lap lines ends short of the right edge.
    if (lines < 2) return;
    auto lineOf = [&](const RiderLapLines& r, Color color, float width) {
        ChartLine line{{}, color, width};
        for (size_t k = 0; k < r.places.size(); ++k)
            line.points.push_back({float(k) / float(lines - 1), PlaceHeight(r.places[k], riders)});
        return line;
    };
    size_t colour = 0;
    for (int id : order) {
        const RiderLapLines* r = laps.Of(id);
        if (!r || id == 0) continue;
        if (r->places.size() >= 2)
            chart->lines.push_back(lineOf(*r, kRiderColors[colour % std::size(kRiderColors)], riderWidth));
        // Advances even when the rider's line was too short to draw, so the others keep their
        // colours. A ninth rider starts the palette again.
        ++colour;
    }
    if (const RiderLapLines* player = laps.Of(0); player && player->places.size() >= 2)
        chart->lines.push_back(lineOf(*player, playerColor, playerWidth));
}

void RaceChartView::DrawLapTimes(const RiderLapLines* player) {
    LineChart* chart = lapChart.get();
    if (chart) chart->Clear();
    if (!player || player->times.empty()) {
        if (lapTimesText) lapTimesText->SetText("");
        return;
    }
    std::vector<float> lapTimes;
    // The stored times run on from lap to lap: 62, 121 and 183 become laps of 62, 59 and 62 s.
    for (size_t k = 0; k < player->times.size(); ++k)
        lapTimes.push_back(player->times[k] - (k > 0 ? player->times[k - 1] : 0));
    const float longest = *std::max_element(lapTimes.begin(), lapTimes.end());
    // Bars rise from a baseline below the fastest lap: laps differ by seconds in a minute, and
    // bars from zero would all look alike.
    const float base = kBarBaseline * *std::min_element(lapTimes.begin(), lapTimes.end());
    const float slot = 1.0f / float(lapTimes.size());
    std::string text;
    for (size_t k = 0; k < lapTimes.size(); ++k) {
        // Centres the bar in its slot: with two laps the first runs from 0.1 to 0.4.
        const float left = slot * (float(k) + (1 - kBarShare) * 0.5f);
        // Laps of 60 and 66 s have a base of 48 and bars of about 0.67 and 1. All-zero laps would
        // divide by zero, so they get text but no bars.
        if (chart && longest > base)
            chart->bars.push_back({left, left + slot * kBarShare, (lapTimes[k] - base) / (longest - base), barColor});
        text += (k ? "   " : "") + std::string("L") + std::to_string(k + 1) + " " +
                MotocrossUserInfo::TimeText(lapTimes[k]).substr(0, 5);
    }
    if (lapTimesText) lapTimesText->SetText(text);
}
