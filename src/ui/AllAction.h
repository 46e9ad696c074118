#pragma once
// Raises scene events when its object first runs, and on every enable and disable.
#include "platform/Component.h"
#include "platform/UIEvent.h"

class AllAction : public Component {
public:
    UIEvent onStart;
    UIEvent onEnable;
    UIEvent onDisable;

    void Start() override { onStart.Invoke(); }
    void OnEnable() override { onEnable.Invoke(); }
    void OnDisable() override { onDisable.Invoke(); }

    static constexpr auto fields() {
        return std::tuple{field("onStart", &AllAction::onStart), field("onEnable", &AllAction::onEnable),
                          field("onDisable", &AllAction::onDisable)};
    }
};
