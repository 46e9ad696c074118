#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/render/Texture.h"
#include "race/FinishData.h"

class Text;
class Image;

/// One row of the results table.
class FinishDataTab : public Component {
public:
    static constexpr int kOddRow = 0, kEvenRow = 1, kPlayerRow = 2;  // indices into backgrounds

    Ref<Text> noText;
    Ref<Text> nameText;
    Ref<Text> timesText;
    Ref<Text> bestTimesText;
    Ref<Image> backgroundImage;
    std::vector<Asset<Sprite>> backgrounds;  // odd rows, even rows, the player's row
    FinishData finishData;

    /// Which of `backgrounds` a row shows; `no` counts from 1.
    static int BackgroundFor(int no, bool isPlayer);
    void SetData(const FinishData& data, int no, bool isPlayer);

    static constexpr auto fields() {
        return std::tuple{field("noText", &FinishDataTab::noText),
                          field("nameText", &FinishDataTab::nameText),
                          field("timesText", &FinishDataTab::timesText),
                          field("bestTimesText", &FinishDataTab::bestTimesText),
                          field("backgroundImage", &FinishDataTab::backgroundImage),
                          field("backgrounds", &FinishDataTab::backgrounds),
                          field("finishData", &FinishDataTab::finishData)};
    }
};
