#pragma once
// An on-screen button held by one pointer at a time: the finger (or the mouse) that pressed it
// holds it, and only that pointer's release lets go, so other fingers can work other controls
// meanwhile. Derived controls react in OnPress and OnRelease; code (a bound key, a test) can
// hold it too with Hold.
#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"

class OnScreenButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr int kNoPointer = -1000;

    bool IsPressed() const { return pointer_ != kNoPointer || held_; }
    int PressingPointer() const { return pointer_; }
    /// Held from code: counts as pressed while on, together with any finger.
    void Hold(bool on);

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

protected:
    virtual void OnPress() {}
    virtual void OnRelease() {}

private:
    void Changed(bool wasPressed);
    int pointer_ = kNoPointer;
    bool held_ = false;
};
