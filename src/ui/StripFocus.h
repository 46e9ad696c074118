#pragma once
// Keyboard focus of the selection strips: a strip has focus while the event system's selection is
// its own object. It takes focus when enabled with nothing else selected, and when the player
// works it with the pointer or the wheel; a popup or a field that takes the selection takes it away.
#include "platform/Component.h"
#include "platform/ui/RectTransform.h"

namespace StripFocus {
bool Has(const Component* strip);
void Take(const Component* strip);
/// Take() when nothing else has focus.
void TakeIfFree(const Component* strip);
/// -1 for Left, +1 for Right pressed this frame, else 0 (only with focus).
int ArrowStep(const Component* strip);
/// -1 / +1 for a wheel notch this frame while the mouse is over `area` (null: anywhere), else 0.
/// Down and right show the next tile.
int WheelStep(const RectTransform* area);
}  // namespace StripFocus
