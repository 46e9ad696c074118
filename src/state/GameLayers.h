#pragma once
// The game's layers, beside the engine's own (Default, Ignore Raycast, UI, Ground...). Their names
// are registered at start-up, so content files and masks can use them.
#include "platform/Layers.h"

namespace Layers {
inline constexpr int Terrain = 9;
inline constexpr int Bike = 10;
inline constexpr int Rider = 11;
inline constexpr int Ragdoll = 12;
inline constexpr int Trigger = 13;
inline constexpr int Wall = 14;
inline constexpr int Prop = 15;
inline constexpr int Wheel = 16;
inline constexpr int Map = 17;  // what only the track map's camera sees (the riders' markers)
}  // namespace Layers
