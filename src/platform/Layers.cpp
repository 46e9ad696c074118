#include "platform/Layers.h"

namespace {
const char* const kNames[32] = {
    "Default", "TransparentFX", "Ignore Raycast", "",        "Water",   "UI",      "",        "",
    "Ground",  "Terrain",       "Bike",           "Rider",   "Ragdoll", "Trigger", "Wall",    "Prop",
    "Wheel",   "Layer17",       "Layer18",        "Layer19", "Layer20", "Layer21", "Layer22", "Layer23",
    "Layer24", "Layer25",       "Layer26",        "Layer27", "Layer28", "Layer29", "Layer30", "Layer31"};
}

int LayerMask::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return (layer >= 0 && layer < 32) ? kNames[layer] : ""; }

uint32_t LayerMask::GetMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        if (l >= 0) m |= 1u << l;
    }
    return m;
}
