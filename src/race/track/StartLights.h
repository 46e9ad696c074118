#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

/// The start gate's lamps: red while the grid waits, green from the start for a few seconds, then
/// dark for the rest of the race.
class StartLights : public Component {
public:
    Ref<GameObject> red, green, off;
    float greenSeconds = 4;

    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("red", &StartLights::red), field("green", &StartLights::green),
                          field("off", &StartLights::off), field("greenSeconds", &StartLights::greenSeconds)};
    }

private:
    void Show(GameObject* lamps);
    float sinceStart_ = -1;  // below 0 until the race starts
};
