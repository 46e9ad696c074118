#pragma once
// A chart drawn in its rectangle: polylines and bars whose coordinates are shares of the
// rectangle (0,0 bottom-left, 1,1 top-right). Line widths are screen units.
#include <vector>

#include "platform/Mathf.h"
#include "platform/ui/Graphic.h"

struct ChartLine {
    std::vector<Vector2> points;
    Color color = Color::white();
    float width = 3;
};

struct ChartBar {
    float left = 0, right = 0;  // shares of the width
    float height = 0;           // share of the height, from the bottom
    Color color = Color::white();
};

class LineChart : public Graphic {
public:
    std::vector<ChartLine> lines;  // drawn in order, so the last one is on top
    std::vector<ChartBar> bars;    // drawn below the lines

    void Clear() {
        lines.clear();
        bars.clear();
    }
};
