#pragma once
// The 32 named layers of scene objects and masks built from their names.
#include <cstdint>
#include <initializer_list>
#include <string>

struct LayerMask {
    uint32_t value = 0xffffffffu;
    /// -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<const char*> names);
    static constexpr uint32_t Everything = 0xffffffffu;
};

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Ground = 8;
inline constexpr int Terrain = 9;
inline constexpr int Bike = 10;
inline constexpr int Rider = 11;
inline constexpr int Ragdoll = 12;
inline constexpr int Trigger = 13;
inline constexpr int Wall = 14;
inline constexpr int Prop = 15;
inline constexpr int Wheel = 16;
}  // namespace Layers
