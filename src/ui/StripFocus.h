#pragma once
// Keyboard focus of the selection strips: a strip has focus while the event system's selection is
// its own object, and then receives the arrow keys and Enter (IMoveHandler, ISubmitHandler): Left
// and Right step it, Up and Down hand the selection to the nearest control above or below it.
// It takes focus when enabled with nothing else selected, when the player works it with the
// pointer or the wheel, and when navigation lands on one of its tiles; a popup or a field that
// takes the selection takes it away.
#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace StripFocus {
bool Has(const Component* strip);
void Take(const Component* strip);
/// Take() when nothing else has focus.
void TakeIfFree(const Component* strip);
/// Take() when the selection is on something inside the strip (one of its tiles).
void AdoptTileSelection(const Component* strip);
/// For Up and Down: selects the nearest control outside the strip in that direction from `area`.
void Leave(const Component* strip, const RectTransform* area, MoveDirection direction);
/// -1 for Left, +1 for Right, else 0.
int StepOf(MoveDirection direction);
/// -1 / +1 for a wheel notch this frame while the mouse is over `area` (null: anywhere), else 0.
/// Down and right show the next tile.
int WheelStep(const RectTransform* area);
}  // namespace StripFocus
