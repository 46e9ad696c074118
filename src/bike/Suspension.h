#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

/// Keeps a suspension part (shock body, shock rod, swingarm) pointing its z axis at its mount.
class Suspension : public Component {
public:
    Ref<Transform> target;

    void LateUpdate() override;

    static constexpr auto fields() { return std::tuple{field("target", &Suspension::target)}; }
};
