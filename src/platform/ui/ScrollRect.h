#pragma once
// A scroll view: dragging moves the content rectangle inside the viewport along the allowed
// axes. Clamped keeps the content covering the viewport, Elastic lets it overshoot and springs
// back, Unrestricted does neither. After a release the content coasts and slows down (inertia).
// The mouse wheel over the view scrolls it (`scrollSensitivity` canvas units per notch; a
// horizontal-only view turns the vertical wheel into sideways travel), never past the ends.
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ValueEvent.h"

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 60;     // canvas units per wheel notch
    UIEvent onBeginDrag;
    UIEvent onEndDrag;

    bool dragging() const { return dragging_; }
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2(0); }
    /// 0..1 per axis: 0 shows the left (bottom) end of the content, 1 the right (top) end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("content", &ScrollRect::content),
                          field("viewport", &ScrollRect::viewport),
                          field("horizontal", &ScrollRect::horizontal),
                          field("vertical", &ScrollRect::vertical),
                          field("movementType", &ScrollRect::movementType),
                          field("elasticity", &ScrollRect::elasticity),
                          field("inertia", &ScrollRect::inertia),
                          field("decelerationRate", &ScrollRect::decelerationRate),
                          field("scrollSensitivity", &ScrollRect::scrollSensitivity),
                          field("onBeginDrag", &ScrollRect::onBeginDrag),
                          field("onEndDrag", &ScrollRect::onEndDrag)};
    }

private:
    RectTransform* ViewRect() const;
    /// How far the content must move to cover the viewport again (zero when it does).
    Vector2 Overshoot(const Vector2& delta = Vector2(0)) const;
    Vector2 Restrict(const Vector2& v) const;
    Vector2 PointerInView(const Vector2& screen) const;
    bool dragging_ = false;
    Vector2 velocity_{0};
    Vector2 pointerStart_{0}, contentStart_{0};
    Vector2 lastContentPos_{0};
};
