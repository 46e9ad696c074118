#pragma once
// Shows the on-screen controls of the chosen control scheme (free ride: always scheme 2).
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class ControllerManager : public Component {
public:
    static constexpr int kFreeRideScheme = 2;

    std::vector<Ref<GameObject>> controllers;  // one per scheme, by scheme number

    /// The scheme whose controls show: the stored one (nearest existing when out of range), or
    /// the free-ride scheme.
    int ActiveScheme() const;
    /// Shows the active scheme's controls and hides the others.
    void Refresh();

    void OnEnable() override { Refresh(); }

    static constexpr auto fields() {
        return std::tuple{field("controllers", &ControllerManager::controllers)};
    }
    static constexpr auto methods() { return std::tuple{method("Refresh", &ControllerManager::Refresh)}; }
};
