#pragma once
// Clips the UI below it to its rectangle: drawing and pointer hits outside it are cut away
// (a scroll view's viewport).
#include "platform/Component.h"
#include "platform/ui/RectTransform.h"

class RectMask2D : public Component {
public:
    /// The screen-space box that the enabled masks above `go` leave visible; false when no mask
    /// applies. An empty box (width or height 0) hides everything.
    static bool ScreenClipFor(const GameObject* go, Rect& out);
};
