#pragma once
// The 32 layers of scene objects, named, and masks built from their names. The engine names the
// layers it knows itself (Default, Ignore Raycast, UI, Ground...); the game names its own at
// start-up with SetLayerName.
#include <cstdint>
#include <initializer_list>
#include <string>

struct LayerMask {
    uint32_t value = 0xffffffffu;
    /// -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<const char*> names);
    /// Names a layer (0..31) for content files and masks; false for a layer out of range.
    static bool SetLayerName(int layer, const std::string& name);
    static constexpr uint32_t Everything = 0xffffffffu;
};

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
/// Drivable surfaces: what the ground ray queries look for.
inline constexpr int Ground = 8;
}  // namespace Layers
