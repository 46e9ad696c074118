/*
 * Turns pointer notifications into events that can be bound by name. Each of the six handlers
 * drops its PointerEventData and invokes the matching UIEvent, so a listener learns that something
 * happened but not where or by which pointer. The component keeps no state between calls, and the
 * order of events is the order in which the handlers are called.
 */
#pragma once
// Scene bindings for raw pointer notifications on its object (e.g. a scroll view's drag start
// and end, a strip's press).
#include "platform/UIEvent.h"
#include "platform/ui/PointerEvents.h"

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    UIEvent onPointerDown;
    UIEvent onPointerUp;
    UIEvent onPointerClick;
    UIEvent onBeginDrag;
    // Can fire many times between one onBeginDrag and one onEndDrag, since a drag is reported on
    // every move.
    UIEvent onDrag;
    UIEvent onEndDrag;

    void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
    void OnBeginDrag(const PointerEventData&) override { onBeginDrag.Invoke(); }
    void OnDrag(const PointerEventData&) override { onDrag.Invoke(); }
    void OnEndDrag(const PointerEventData&) override { onEndDrag.Invoke(); }

    static constexpr auto fields() {
        return std::tuple{field("onPointerDown", &EventTrigger::onPointerDown),
                          field("onPointerUp", &EventTrigger::onPointerUp),
                          field("onPointerClick", &EventTrigger::onPointerClick),
                          field("onBeginDrag", &EventTrigger::onBeginDrag),
                          field("onDrag", &EventTrigger::onDrag),
                          field("onEndDrag", &EventTrigger::onEndDrag)};
    }
};
