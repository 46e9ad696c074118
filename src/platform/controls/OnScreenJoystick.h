#pragma once
// An on-screen thumb stick: the finger (or mouse) that presses inside it drags the knob up to
// `movementRange` canvas units from the centre, and the two named axes read the knob's offset
// (-1..1 each; horizontal right positive, vertical up positive). Releasing centres the knob.
#include <memory>
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/controls/VirtualAxes.h"
#include "platform/ui/PointerEvents.h"

class RectTransform;

class OnScreenJoystick : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IBeginDragHandler,
                         public IDragHandler {
public:
    std::string horizontalAxisName = "Horizontal";  // empty: not published
    std::string verticalAxisName = "Vertical";
    float movementRange = 100;  // canvas units from the centre at full deflection
    Ref<RectTransform> knob;

    Vector2 Value() const { return value_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData&) override {}
    void OnDrag(const PointerEventData& e) override;

    static constexpr auto fields() {
        return std::tuple{field("horizontalAxisName", &OnScreenJoystick::horizontalAxisName),
                          field("verticalAxisName", &OnScreenJoystick::verticalAxisName),
                          field("movementRange", &OnScreenJoystick::movementRange),
                          field("knob", &OnScreenJoystick::knob)};
    }

private:
    void Follow(const Vector2& screenPoint);
    void SetValue(const Vector2& v);
    int pointer_ = -1000;
    Vector2 value_{0};
    std::unique_ptr<VirtualAxis> horizontal_, vertical_;
};
