#pragma once
// Sizes a rectangle to the preferred size of the layout group on the same object (a scroll view's
// content growing with its tiles). Applied in the layout pass, before the group arranges.
#include "platform/Component.h"

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    static constexpr auto fields() {
        return std::tuple{field("horizontalFit", &ContentSizeFitter::horizontalFit),
                          field("verticalFit", &ContentSizeFitter::verticalFit)};
    }
};
