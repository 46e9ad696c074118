#pragma once
// Turns a horizontal drag over its rectangle into swipe events: each direction fires at most once
// per drag, once the pointer is more than `minimumDistance` pixels from where the drag began (a
// drag that turns back can fire both). The mouse drags like a finger.
#include "platform/Component.h"
#include "platform/UIEvent.h"
#include "platform/ui/PointerEvents.h"

class Swiper : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    float minimumDistance = 5;  // screen pixels
    UIEvent onSwipeRight;
    UIEvent onSwipeLeft;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override {}

    static constexpr auto fields() {
        return std::tuple{field("minimumDistance", &Swiper::minimumDistance),
                          field("onSwipeRight", &Swiper::onSwipeRight),
                          field("onSwipeLeft", &Swiper::onSwipeLeft)};
    }

private:
    Vector2 start_{0};
    bool firedRight_ = false, firedLeft_ = false;
};
