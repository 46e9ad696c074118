#pragma once
// Keeps every ScreenType of the scene on the layout setting: applies it when the scene starts,
// again when the settings change it (SetScreen) and whenever the screen turns (checked every second).
#include "platform/Component.h"
#include "platform/Screen.h"
#include "platform/TypeRegistry.h"

class ScreenTypeOverride : public Component {
public:
    static inline Ref<ScreenTypeOverride> instance;
    ScreenOrientation orientation = ScreenOrientation::Unknown;  // the one last applied

    void SetScreen();
    void SetScreenType(int index, ScreenOrientation screen);
    void CheckForChange();

    void Awake() override;
    void Start() override;

    static constexpr auto fields() { return std::tuple{}; }
    static constexpr auto methods() {
        return std::tuple{method("SetScreen", &ScreenTypeOverride::SetScreen),
                          method("CheckForChange", &ScreenTypeOverride::CheckForChange)};
    }
};
