#include "ui/Swiper.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Swiper>("Swiper");
}

void Swiper::OnBeginDrag(const PointerEventData& e) {
    // The drag begins past the event system's threshold; the gesture began at the press.
    start_ = e.pressPosition;
    firedRight_ = firedLeft_ = false;
}

void Swiper::OnDrag(const PointerEventData& e) {
    float dx = e.position.x - start_.x;
    if (dx > minimumDistance && !firedRight_) {
        firedRight_ = true;
        onSwipeRight.Invoke();
    }
    if (dx < -minimumDistance && !firedLeft_) {
        firedLeft_ = true;
        onSwipeLeft.Invoke();
    }
}
