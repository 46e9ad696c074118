#pragma once
// Once started, glides the object toward a target for five seconds, then switches itself off.
#include "platform/Component.h"
#include "platform/Transform.h"

class MoveToTarget : public Component {
public:
    Ref<Transform> target;
    bool IsStarted = false;

    void Update() override;

    static constexpr auto fields() { return std::tuple{field("target", &MoveToTarget::target)}; }

private:
    float timer_ = 0;  // seconds moved; never reset
};
