#pragma once
// A UI element that moves with the layout setting ("screen_type"): it sits at positions[index]
// when the screen is in its own orientation, else at positions[0].
#include <vector>

#include "platform/Component.h"
#include "platform/Screen.h"

class ScreenType : public Component {
public:
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    std::vector<Vector2> positions;  // anchored positions, one per layout index

    void SetScreenType(int index, ScreenOrientation screen);
    /// The stored layout setting with the current screen orientation.
    void ApplySetting();
    void OnEnable() override { ApplySetting(); }

    static constexpr auto fields() {
        return std::tuple{field("orientation", &ScreenType::orientation),
                          field("positions", &ScreenType::positions)};
    }
};
