#pragma once
// Clips the UI below it to its rectangle: drawing and pointer hits outside it are cut away
// (a scroll view's viewport).
#include "platform/Component.h"

class RectMask2D : public Component {};
