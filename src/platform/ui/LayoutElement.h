#pragma once
// Per-child settings for the layout group of its parent: leave the child out, or give it a
// preferred size (canvas units; negative means "use the child's own size").
#include "platform/Component.h"

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;

    static constexpr auto fields() {
        return std::tuple{field("ignoreLayout", &LayoutElement::ignoreLayout),
                          field("preferredWidth", &LayoutElement::preferredWidth),
                          field("preferredHeight", &LayoutElement::preferredHeight)};
    }
};
