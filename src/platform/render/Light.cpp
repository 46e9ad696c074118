#include "platform/render/Light.h"

#include <algorithm>

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Light>("Light");

std::vector<Light*>& Enabled() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

void Light::OnEnable() { Enabled().push_back(this); }

void Light::OnDisable() {
    auto& l = Enabled();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Light* Light::sun() {
    Light* best = nullptr;
    for (Light* l : Enabled())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}
