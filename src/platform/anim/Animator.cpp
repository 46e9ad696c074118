/*
 * Looks up and changes an animator's layer weights and named parameters, falling back to a default
 * for names and layers that do not exist.
 */
#include "platform/anim/Animator.h"

#include "platform/Mathf.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Animator>("Animator");

template <class Map, class V>
V Lookup(const Map& m, const std::string& key, V def) {
    // Unlike operator[], find does not add a missing key, so reading works on a const map.
    auto it = m.find(key);
    return it == m.end() ? def : it->second;
}
}  // namespace

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    // Layer 0 ignores the stored value, which a loaded layerWeights field could have set to
    // something else.
    return layer == 0 ? 1.0f : layerWeights[size_t(layer)];
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= layerCount()) return;
    layerWeights[size_t(layer)] = Mathf::Clamp01(weight);
}

float Animator::GetFloat(const std::string& name) const { return Lookup(floats_, name, 0.0f); }
bool Animator::GetBool(const std::string& name) const { return Lookup(bools_, name, false); }
int Animator::GetInteger(const std::string& name) const { return Lookup(ints_, name, 0); }

bool Animator::ConsumeTrigger(const std::string& name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end()) return false;
    // Being set means having a key, so erasing it makes the next call return false.
    triggers_.erase(it);
    return true;
}
