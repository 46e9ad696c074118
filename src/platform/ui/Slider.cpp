/*
 * Keeps a value within its limits and shows it through the anchors of the fill and the handle.
 * Pointer input becomes a share of the track's length and arrow keys become steps; both end in
 * SetValue, which clamps, redraws and then notifies listeners if the value changed. Direction is
 * handled at the edges, by axis and by flipping the share, so the stored value doesn't depend on
 * it.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Slider>("Slider");

int AxisOf(SliderDirection d) {
    return (d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft) ? 0 : 1;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
}  // namespace

void Slider::Awake() {
    Selectable::Awake();
    // The value is listed in fields() and can be filled in from there without passing through
    // Clamped.
    value_ = Clamped(value_);
    UpdateVisuals();
}

float Slider::Clamped(float v) const {
    // The limits may be given in either order, but the clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? Mathf::Round(v) : v;
}

void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping, so pushing past an end already reached stays silent.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

void Slider::UpdateVisuals() const {
    int axis = AxisOf(direction);
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 min(0, 0), max(1, 1);
        // A reversed slider fills from the far end: at t = 0.3 the fill spans 0.7 to 1.
        if (Reversed(direction))
            min[axis] = 1 - t;
        else
            max[axis] = t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 min(0, 0), max(1, 1);
        min[axis] = max[axis] = Reversed(direction) ? 1 - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(const Vector2& screenPoint) {
    // Measured along the fill's parent when there is one, else along the slider itself.
    RectTransform* area = GetComponent<RectTransform>();
    if (RectTransform* fill = fillRect.get())
        if (Transform* p = fill->transform()->parent())
            if (RectTransform* prt = p->GetComponent<RectTransform>()) area = prt;
    if (!area) return;
    int axis = AxisOf(direction);
    Rect r = area->rect();
    float length = r.size()[axis];
    if (length <= 0) return;
    float t = (area->ScreenToLocal(screenPoint)[axis] - r.min()[axis]) / length;
    SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

int Slider::StepSign(MoveDirection d) const {
    int sign = 0;
    if (AxisOf(direction) == 0) {
        if (d == MoveDirection::Right) sign = 1;
        if (d == MoveDirection::Left) sign = -1;
    } else {
        if (d == MoveDirection::Up) sign = 1;
        if (d == MoveDirection::Down) sign = -1;
    }
    // On a right-to-left slider the left arrow gives -1 above and so +1 here, towards maxValue.
    return Reversed(direction) ? -sign : sign;
}

float Slider::KeyStep() const { return wholeNumbers ? 1.0f : (maxValue - minValue) / 10; }

void Slider::OnMove(MoveDirection d) {
    const int sign = StepSign(d);
    if (sign == 0 || !IsInteractable()) {
        Selectable::OnMove(d);
        return;
    }
    // To the next mark of the step's grid, so a dragged value falls in line again.
    const float step = KeyStep();
    // Equal limits give a zero step, which would divide by zero below.
    if (step == 0) return;
    const float marks = (value_ - minValue) / step;
    constexpr float kSlack = 1e-3f;
    // With steps of 0.1 from 0, a value of 0.34 goes up to 0.4 or down to 0.3. The slack counts a
    // value a rounding error short of a mark as being on it; otherwise the press would only close
    // that tiny gap. SetValue clamps steps past the ends.
    const float next = sign > 0 ? std::floor(marks + kSlack) + 1 : std::ceil(marks - kSlack) - 1;
    SetValue(minValue + next * step);
}
