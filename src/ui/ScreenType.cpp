#include "ui/ScreenType.h"

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<ScreenType>("ScreenType");
}

void ScreenType::SetScreenType(int index, ScreenOrientation screen) {
    if (positions.empty()) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // A layout index the element has no place for keeps it at its first place.
    bool own = screen == orientation && index >= 0 && size_t(index) < positions.size();
    rt->SetAnchoredPosition(positions[own ? size_t(index) : 0]);
}

void ScreenType::ApplySetting() { SetScreenType(StaticData::ScreenType(), Screen::orientation()); }
