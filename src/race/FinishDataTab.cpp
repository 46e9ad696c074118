/*
 * Fills one row's texts and picks its background from the row number and the player flag; unbound
 * widgets are skipped.
 */
#include "race/FinishDataTab.h"

#include "platform/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
const bool registered = RegisterComponent<FinishDataTab>("FinishDataTab");

void SetTextOf(const Ref<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}
}  // namespace

// The player's row overrides the striping: row 1 gives 0, row 2 gives 1, and the player's gives 2
// at any place.
int FinishDataTab::BackgroundFor(int no, bool isPlayer) {
    if (isPlayer) return kPlayerRow;
    return no % 2 == 1 ? kOddRow : kEvenRow;
}

void FinishDataTab::SetData(const FinishData& data, int no, bool isPlayer) {
    finishData = data;
    SetTextOf(noText, std::to_string(no) + ".");
    SetTextOf(nameText, data.name);
    SetTextOf(timesText, data.times);
    SetTextOf(bestTimesText, data.bestTimes);
    const size_t index = size_t(BackgroundFor(no, isPlayer));
    // A `backgrounds` list too short for the index leaves the sprite as it was.
    if (backgroundImage && index < backgrounds.size()) backgroundImage->SetSprite(backgrounds[index].ptr);
}
