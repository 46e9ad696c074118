#pragma once
// Pointer notifications delivered by the EventSystem. A component takes a notification by also
// deriving from its handler (Component first: `class Swiper : public Component, public
// IDragHandler`). A notification goes to the nearest object, from the hit one upward, that has a
// handler for it; every handler component on that object receives it.
#include "platform/Mathf.h"
#include "platform/Object.h"

class GameObject;

struct PointerEventData {
    int pointerId = -1;  // -1 for the mouse, else the finger id of the touch
    Vector2 position{0};
    Vector2 delta{0};  // since the last notification of this pointer
    Vector2 pressPosition{0};
    Ref<GameObject> pointerPress;    // object that took the press
    Ref<GameObject> pointerDrag;     // object that takes the drag
    Ref<GameObject> pointerCurrent;  // topmost UI object under the pointer
    bool dragging = false;
    bool eligibleForClick = false;
    float pressTime = 0;     // unscaled seconds
    Vector2 scrollDelta{0};  // wheel notches, for scroll notifications
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

/// The mouse wheel over the object (nearest handler from the object under the mouse upward).
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

/// Keyboard navigation, sent to the selected object (nearest handler from it upward): the arrow
/// keys move, Enter submits.
enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3 };
struct IMoveHandler {
    virtual ~IMoveHandler() = default;
    virtual void OnMove(MoveDirection direction) = 0;
};
struct ISubmitHandler {
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

/// Selection (focus) changes, e.g. an input field starting and ending its editing.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};
