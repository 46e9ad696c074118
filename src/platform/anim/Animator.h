#pragma once
// Animation controller: named parameters and per-layer weights that a rig reads when it poses
// its model. Layer 0 is the base layer and always weighs 1; higher layers blend their own pose
// over it by their weight.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"

class Animator : public Component {
public:
    std::vector<float> layerWeights{1.0f, 0.0f};  // index = layer

    int layerCount() const { return int(layerWeights.size()); }
    /// 0 for a layer that does not exist.
    float GetLayerWeight(int layer) const;
    /// Clamped to 0..1; ignored for layer 0 and for layers that do not exist.
    void SetLayerWeight(int layer, float weight);

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    /// True once per SetTrigger: reading consumes it.
    bool ConsumeTrigger(const std::string& name);

    static constexpr auto fields() { return std::tuple{field("layerWeights", &Animator::layerWeights)}; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> triggers_;
};
