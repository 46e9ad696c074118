#pragma once
// Raises scene events on enable and disable, and one more after a delay asked for by SetEvent.
#include "platform/Component.h"
#include "platform/UIEvent.h"

class EnableTrigger : public Component {
public:
    UIEvent onEnable;
    UIEvent onDisable;
    UIEvent onDelayedEvent;

    /// Raises onDelayedEvent after `time` seconds of game time.
    void SetEvent(float time);
    void InvokeDelayedEvent() { onDelayedEvent.Invoke(); }

    void OnEnable() override { onEnable.Invoke(); }
    void OnDisable() override { onDisable.Invoke(); }

    static constexpr auto fields() {
        return std::tuple{field("onEnable", &EnableTrigger::onEnable),
                          field("onDisable", &EnableTrigger::onDisable),
                          field("onDelayedEvent", &EnableTrigger::onDelayedEvent)};
    }
    static constexpr auto methods() {
        return std::tuple{method("SetEvent", &EnableTrigger::SetEvent),
                          method("InvokeDelayedEvent", &EnableTrigger::InvokeDelayedEvent)};
    }
};
