#pragma once
// Marks UI objects that scenes move between parents; it has no behaviour of its own.
#include "platform/Component.h"

class UIParentChanger : public Component {};
