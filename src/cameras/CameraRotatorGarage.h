#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/PointerEvents.h"

/// In the garage: one finger (or the mouse) dragged across its rectangle turns the rider, two
/// fingers pinch the camera nearer or farther, and on the desktop the mouse wheel zooms within the
/// same bounds while the pointer is over its rectangle.
class CameraRotatorGarage : public Component, public IBeginDragHandler, public IDragHandler, public IScrollHandler {
public:
    float speedRotate = 10;     // degrees of turn per pixel of horizontal drag
    float speedZoom = 4;        // per second: how fast the camera follows the pinch
    float tressholdZoom = 0.2f;  // camera travel per pixel of change in finger spread
    float minZoom = -25;        // bounds of the camera's local x
    float maxZoom = -5;
    float wheelZoomStep = 2;    // camera travel per wheel notch
    Ref<Transform> target;      // turned by a drag
    Ref<Transform> cam;         // moved by the pinch

    bool IsStarted() const { return isStarted_; }
    void SetIsStarted(bool on) { isStarted_ = on; }

    void Update() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

    // Run-time state.
    bool isMultiTouch = false;
    bool setup = false;  // a pinch is in progress
    float startX = 0;
    float magnitudeDeltaPos = 0;
    Vector2 startPos{0};
    Vector3 startRot{0};

    static constexpr auto fields() {
        using T = CameraRotatorGarage;
        return std::tuple{field("speedRotate", &T::speedRotate),     field("speedZoom", &T::speedZoom),
                          field("tressholdZoom", &T::tressholdZoom), field("minZoom", &T::minZoom),
                          field("maxZoom", &T::maxZoom),             field("wheelZoomStep", &T::wheelZoomStep),
                          field("target", &T::target),               field("cam", &T::cam),
                          field("isStarted", &T::isStarted_)};
    }
    static constexpr auto methods() {
        return std::tuple{method("SetIsStarted", &CameraRotatorGarage::SetIsStarted)};
    }

private:
    bool TurnAllowed() const;
    void Pinch(float dt);
    void WheelZoom(float dt);
    void ClampZoom();

    bool isStarted_ = false;
    bool wheelZooming_ = false;
    float wheelGoal_ = 0;
};
