#pragma once
// Skips the track's opening fly-over: any key, click, touch or controller button while it runs
// (or a press of the control itself) raises the HUD's onSkipOpening once.
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

class SkipOpening : public Component {
public:
    void Skip();

    void OnEnable() override { skipped_ = false; }
    void Update() override;

    static constexpr auto methods() { return std::tuple{method("Skip", &SkipOpening::Skip)}; }

private:
    bool skipped_ = false;
};
