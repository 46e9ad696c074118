#include "platform/render/PostProcessVolume.h"

#include <algorithm>

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<PostProcessVolume>("PostProcessVolume");

std::vector<PostProcessVolume*>& Enabled() {
    static std::vector<PostProcessVolume*> list;
    return list;
}
}  // namespace

void PostProcessVolume::OnEnable() { Enabled().push_back(this); }

void PostProcessVolume::OnDisable() {
    auto& l = Enabled();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<PostProcessVolume*>& PostProcessVolume::all() { return Enabled(); }
