#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider, or with the
// arrow keys along it while it holds the selection (a tenth of the range a press, one for whole
// numbers); the arrows across it move the selection on. The fill rectangle's anchors and the
// handle follow the value; onValueChanged fires when it changes.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueEvent.h"

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    ValueEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0..1 along the slider.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnMove(MoveDirection direction) override;
    void Awake() override;

    static constexpr auto fields() {
        return std::tuple_cat(
            Selectable::fields(),
            std::tuple{field("fillRect", &Slider::fillRect), field("handleRect", &Slider::handleRect),
                       field("direction", &Slider::direction), field("minValue", &Slider::minValue),
                       field("maxValue", &Slider::maxValue), field("wholeNumbers", &Slider::wholeNumbers),
                       field("value", &Slider::value_), field("onValueChanged", &Slider::onValueChanged)});
    }
    static constexpr auto methods() { return std::tuple{method("SetValue", &Slider::SetValue)}; }

private:
    float Clamped(float v) const;
    /// +1 or -1 when the arrow runs along the slider towards maxValue or minValue, else 0.
    int StepSign(MoveDirection d) const;
    float KeyStep() const;
    void UpdateVisuals() const;
    void SetFromPointer(const Vector2& screenPoint);
    float value_ = 0;
};
