#pragma once
// The boost button of the assisted scheme: while held after the player's start it drains the fuel
// gauge and raises the "Boost" axis the bike reads; released for over a second, the fuel comes
// back. Every frame it publishes the boost request (press times fuel) on StaticData::dValue.
#include <memory>
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/controls/VirtualAxes.h"

class DpadAxisLerp;
class Image;

class Boost : public Component {
public:
    static constexpr float kAxisRate = 3;       // axis units per second
    static constexpr float kRefillDelay = 1;    // seconds after release before fuel returns

    Ref<DpadAxisLerp> dpad;
    Ref<Image> fuelImage;
    float fuel = 1;
    float decrease = 0.3f;  // fuel per second of boosting
    float increase = 0.4f;  // fuel per second once released for kRefillDelay
    float timer = 0;        // seconds since the button was released
    bool started = false;   // the player's race has started

    float AxisValue() const { return axis_ ? axis_->value() : 0.0f; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("dpad", &Boost::dpad),         field("fuelImage", &Boost::fuelImage),
                          field("fuel", &Boost::fuel),         field("decrease", &Boost::decrease),
                          field("increase", &Boost::increase), field("timer", &Boost::timer),
                          field("started", &Boost::started)};
    }

private:
    bool PlayerStarted() const;
    void MoveAxis(float toward);
    std::unique_ptr<VirtualAxis> axis_;
};
