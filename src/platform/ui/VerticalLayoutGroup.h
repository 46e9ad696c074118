#pragma once
// Places its children top to bottom in sibling order, `spacing` canvas units apart.
#include "platform/ui/LayoutGroup.h"

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void Rebuild() override { Arrange(1); }
    Vector2 PreferredSize() const override { return PreferredAlong(1); }
};
