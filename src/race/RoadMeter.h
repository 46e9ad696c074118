#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class BezierSpline;
class GameObject;

/// A track designer's measuring aid: with the --dev option, a small red sphere marks the point
/// `length` metres (by the spline's own measure) along the spline.
class RoadMeter : public Component {
public:
    float length = 0;      // metres along the spline to mark
    float roadlength = 0;  // the spline's length, measured when enabled
    Ref<BezierSpline> spline;

    void OnEnable() override;
    void Update() override;
    /// The marker sphere (null unless developer aids are on).
    GameObject* Marker() const { return marker.get(); }

    static constexpr auto fields() {
        return std::tuple{field("length", &RoadMeter::length), field("spline", &RoadMeter::spline)};
    }

private:
    Ref<GameObject> marker;
};
