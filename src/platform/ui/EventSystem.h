#pragma once
// Turns mouse and touch input into pointer notifications for screen UI. Every frame (after the
// component Updates and the layout pass) each pointer is compared with the last frame: a new press
// goes to the topmost hit element (down), moving past the drag threshold starts a drag (begin
// drag, then drag on every move), and the release ends it (up, click when released over the
// pressed element and no other object took the drag, end drag). Touches are tracked by finger id,
// several at once; the mouse counts while no touch is down. The wheel goes to the object under the
// mouse; the arrow keys and Enter go to the selected object (Selectable moves the selection to
// the nearest control on screen in that direction, Button presses on Enter).
#include <map>
#include <vector>

#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

class UISystem;
class Graphic;

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
};

class EventSystem {
public:
    explicit EventSystem(UISystem* ui) : ui_(ui) {}
    /// The current world's event system; null without a world or before its first canvas.
    static EventSystem* current();

    /// Screen pixels a pointer travels before a press becomes a drag.
    float pixelDragThreshold = 10;

    /// UI elements under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
    /// Whether a pointer (or any pointer, for id -2) is over a UI element that takes hits.
    bool IsPointerOverGameObject(int pointerId = -2) const;
    /// Pointers down at the moment (mouse and touches), by pointer id.
    const std::map<int, PointerEventData>& pointers() const { return pointers_; }

    /// The selected (focused) object, e.g. an input field being edited.
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    void Process();
    void Clear();

private:
    struct PointerSample {
        int id;
        Vector2 position;
        bool down;
    };
    /// This frame's pointers into samples_ (kept between frames: no allocation a frame).
    void Sample();
    void DeliverWheel();
    void DeliverKeys();
    void Press(PointerEventData& e);
    void Move(PointerEventData& e, const Vector2& position);
    void Release(PointerEventData& e);
    GameObject* TopmostAt(const Vector2& p) const;

    UISystem* ui_;
    std::map<int, PointerEventData> pointers_;
    std::vector<PointerSample> samples_;
    std::vector<int> released_;
    Ref<GameObject> selected_;
};
