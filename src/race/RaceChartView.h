#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "state/RaceLapChart.h"

class LineChart;
class Text;

/// The picture of the race beside the results table: every rider's place lap by lap (the
/// player's line on top, highlighted) and the player's lap times as bars.
class RaceChartView : public Component {
public:
    Ref<LineChart> placeChart;
    Ref<LineChart> lapChart;
    Ref<Text> lapTimesText;  // the player's lap times under the bars
    Color playerColor{1, 0.78f, 0.1f, 1};
    Color barColor{1, 0.78f, 0.1f, 0.85f};
    float playerWidth = 7;  // screen units
    float riderWidth = 3;

    /// Draws `laps`; `order` (winner first) decides the riders' colours. Riders with fewer than
    /// two lap lines have no line; without the player's lap lines there are no bars.
    void Show(const RaceLapChart& laps, const std::vector<int>& order);

    static constexpr auto fields() {
        return std::tuple{field("placeChart", &RaceChartView::placeChart),
                          field("lapChart", &RaceChartView::lapChart),
                          field("lapTimesText", &RaceChartView::lapTimesText),
                          field("playerColor", &RaceChartView::playerColor),
                          field("barColor", &RaceChartView::barColor),
                          field("playerWidth", &RaceChartView::playerWidth),
                          field("riderWidth", &RaceChartView::riderWidth)};
    }

private:
    void DrawPlaces(const RaceLapChart& laps, const std::vector<int>& order);
    void DrawLapTimes(const RiderLapLines* player);
};
