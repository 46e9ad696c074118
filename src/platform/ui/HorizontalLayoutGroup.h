#pragma once
// Places its children left to right in sibling order, `spacing` canvas units apart.
#include "platform/ui/LayoutGroup.h"

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void Rebuild() override { Arrange(0); }
    Vector2 PreferredSize() const override { return PreferredAlong(0); }
};
