#pragma once
#include "platform/Component.h"

/// Marks a lead-in spline point that keeps its exact place in every bike's jittered copy
/// (where the lead-in must meet the circuit).
class DontRemover : public Component {};
