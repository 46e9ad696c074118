#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

/// Keeps the object looking at a target without rolling.
class LookAt : public Component {
public:
    Ref<Transform> target;

    void Update() override;

    static constexpr auto fields() { return std::tuple{field("target", &LookAt::target)}; }
};
