/*
 * Offers two independent events, each raised at once by its own method, with no state or condition
 * shared between them. The names listed in methods() are the strings that a binding has to use.
 */
#pragma once
// Relays events placed in animation clips to scene events.
#include "platform/Component.h"
#include "platform/UIEvent.h"

class AnimationTrigger : public Component {
public:
    UIEvent onTrigger1;
    UIEvent onTrigger2;

    void Trigger1() { onTrigger1.Invoke(); }
    void Trigger2() { onTrigger2.Invoke(); }

    static constexpr auto fields() {
        return std::tuple{field("onTrigger1", &AnimationTrigger::onTrigger1),
                          field("onTrigger2", &AnimationTrigger::onTrigger2)};
    }
    static constexpr auto methods() {
        return std::tuple{method("Trigger1", &AnimationTrigger::Trigger1),
                          method("Trigger2", &AnimationTrigger::Trigger2)};
    }
};
