/*
 * Keeps a single table of 32 layer names, built on first use, which lookups, mask building and
 * SetLayerName share; a rename therefore shows in the next lookup.
 */
#include "platform/Layers.h"

#include <array>

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        // Slots 3, 6 and 7 start with empty names, since this loop begins at 9.
        for (int i = Layers::Ground + 1; i < 32; ++i) n[i] = "Layer" + std::to_string(i);
        n[Layers::Default] = "Default";
        n[Layers::TransparentFX] = "TransparentFX";
        n[Layers::IgnoreRaycast] = "Ignore Raycast";
        n[Layers::Water] = "Water";
        n[Layers::UI] = "UI";
        n[Layers::Ground] = "Ground";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3 of the
    // initial table.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (name == Names()[i]) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return (layer >= 0 && layer < 32) ? Names()[layer] : ""; }

uint32_t LayerMask::GetMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit; Ground (8) adds 0x100.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= 32) return false;
    Names()[layer] = name;
    return true;
}
