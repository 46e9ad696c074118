#pragma once
// Each time it is enabled, raises onAction after `delay` seconds of game time.
#include "platform/Component.h"
#include "platform/UIEvent.h"

class DelayAction : public Component {
public:
    float delay = 0;  // seconds
    UIEvent onAction;

    void OnAction() { onAction.Invoke(); }
    void OnEnable() override;

    static constexpr auto fields() {
        return std::tuple{field("delay", &DelayAction::delay), field("onAction", &DelayAction::onAction)};
    }
    static constexpr auto methods() { return std::tuple{method("OnAction", &DelayAction::OnAction)}; }
};
