#include "platform/render/ShadowProjector.h"

#include <algorithm>

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<ShadowProjector>("ShadowProjector");

std::vector<ShadowProjector*>& Enabled() {
    static std::vector<ShadowProjector*> list;
    return list;
}
}  // namespace

void ShadowProjector::OnEnable() { Enabled().push_back(this); }

void ShadowProjector::OnDisable() {
    auto& l = Enabled();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<ShadowProjector*>& ShadowProjector::all() { return Enabled(); }
