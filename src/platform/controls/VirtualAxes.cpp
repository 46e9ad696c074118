/*
 * Keeps a map from axis name to the registered axes of that name, and forwards each axis's value
 * to Input under a source name of its own. The map holds plain pointers, which is why the
 * destructor unregisters.
 */
#include "platform/controls/VirtualAxes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/Input.h"

namespace {
std::map<std::string, std::vector<VirtualAxis*>>& Live() {
    static std::map<std::string, std::vector<VirtualAxis*>> live;
    return live;
}
int NextSourceNumber() {
    static int next = 0;
    return ++next;
}
}  // namespace

// The running number keeps two axes of the same name from overwriting each other's contribution.
VirtualAxis::VirtualAxis(std::string name)
    : name_(std::move(name)), source_("onscreen#" + std::to_string(NextSourceNumber())) {}

VirtualAxis::~VirtualAxis() { VirtualAxes::Unregister(*this); }

void VirtualAxis::Update(float value) {
    value_ = value;
    if (registered_) Publish();
}

void VirtualAxis::Publish() const { Input::SetAxisSource(name_, source_, registered_ ? value_ : 0.0f); }

void VirtualAxes::Register(VirtualAxis& axis) {
    if (axis.registered_) return;
    axis.registered_ = true;
    Live()[axis.name_].push_back(&axis);
    axis.Publish();
}

void VirtualAxes::Unregister(VirtualAxis& axis) {
    if (!axis.registered_) return;
    axis.registered_ = false;
    auto it = Live().find(axis.name_);
    if (it != Live().end()) {
        std::erase(it->second, &axis);
        // IsRegistered only looks for the key, so an emptied list must not stay in the map.
        if (it->second.empty()) Live().erase(it);
    }
    // The flag is already false here, so this publishes 0.
    axis.Publish();
}

bool VirtualAxes::IsRegistered(const std::string& name) { return Live().count(name) > 0; }

float VirtualAxes::Value(const std::string& name) {
    auto it = Live().find(name);
    if (it == Live().end()) return 0;
    // Compares by magnitude but keeps the sign: 0.3 and -0.8 give -0.8. On a tie the axis
    // registered first wins.
    float best = 0;
    for (const VirtualAxis* a : it->second)
        if (std::fabs(a->value()) > std::fabs(best)) best = a->value();
    return best;
}
