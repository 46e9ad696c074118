/*
 * Turns touch, mouse, wheel and key input into calls on handler components. Process works in a
 * fixed order: it samples the pointers, ends those no longer down, moves or starts the others,
 * then delivers wheel and keys. pointers_ holds a record for each pressed pointer, which carries
 * the pressed and the dragged object from Press through Move to Release. Targets come from a
 * raycast over the graphics, and most events go to the nearest object upward that has a handler
 * for them.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/UISystem.h"

namespace {
constexpr int kMouseId = -1;

template <class H>
std::vector<H*> HandlersOn(GameObject* go) {
    std::vector<H*> out;
    // An inactive object or a disabled component counts as having no handler, so HandlerObject
    // looks further up past it.
    if (!go || !go->activeInHierarchy()) return out;
    for (const auto& c : go->components())
        if (c->isActiveAndEnabled())
            if (H* h = dynamic_cast<H*>(c.get())) out.push_back(h);
    return out;
}

// The nearest object from `go` upward with a handler of that kind.
template <class H>
GameObject* HandlerObject(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
    return nullptr;
}

template <class H, class Fn>
void Execute(GameObject* go, Fn fn) {
    for (H* h : HandlersOn<H>(go)) fn(h);
}

template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn fn) {
    // Null when nothing upward handles the event; Execute then does nothing.
    GameObject* target = HandlerObject<H>(start);
    Execute<H>(target, fn);
    return target;
}

// The point must lie in the rectangle of each enabled mask from the object upward, so a tile
// scrolled out of view takes no hits. A mask without a rectangle does not clip.
bool InsideMasks(const GameObject* go, const Vector2& p) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        const RectMask2D* mask = g->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled()) continue;
        const RectTransform* rt = g->GetComponent<RectTransform>();
        if (rt && !rt->ContainsScreenPoint(p)) return false;
    }
    return true;
}

// Unscaled, so press times keep advancing while the time scale is 0.
float Now() {
    Engine* e = Engine::Current();
    return e ? float(e->time().unscaledTime) : 0.0f;
}
}  // namespace

EventSystem* EventSystem::current() {
    UISystem* ui = UISystem::Find();
    return ui ? &ui->events() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& p) const {
    std::vector<RaycastResult> hits;
    std::vector<Graphic*> graphics = ui_->GraphicsInDrawOrder();
    // Walks the draw order backward, so the graphic drawn last, on top, is the first hit;
    // TopmostAt relies on that.
    for (size_t i = graphics.size(); i-- > 0;) {
        Graphic* g = graphics[i];
        if (!g->raycastTarget) continue;
        GameObject* go = g->gameObject();
        const RectTransform* rt = g->rectTransform();
        if (!rt || !rt->ContainsScreenPoint(p)) continue;
        if (!CanvasGroup::GroupsBlockRaycasts(go) || !InsideMasks(go, p)) continue;
        hits.push_back({g, go});
    }
    return hits;
}

GameObject* EventSystem::TopmostAt(const Vector2& p) const {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

// -2 asks about any pointer, -1 about the mouse. pointers_ holds pressed pointers only, so a
// hovering mouse is tested by its position when nothing is pressed.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, e] : pointers_)
        if ((pointerId == -2 || id == pointerId) && TopmostAt(e.position)) return true;
    if (pointerId == -2 || pointerId == kMouseId)
        if (pointers_.empty() && TopmostAt(Input::mousePosition())) return true;
    return false;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    // Stored before the callbacks, so OnDeselect already sees the new selection.
    selected_ = go;
    Execute<ISelectHandler>(old, [](ISelectHandler* h) { h->OnDeselect(); });
    Execute<ISelectHandler>(go, [](ISelectHandler* h) { h->OnSelect(); });
}

void EventSystem::Sample() {
    std::vector<PointerSample>& out = samples_;
    out.clear();
    for (const Touch& t : Input::touches())
        out.push_back(
            {t.fingerId, t.position, t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled});
    // The mouse is a pointer only while there are no touches.
    if (out.empty()) out.push_back({kMouseId, Input::mousePosition(), Input::GetMouseButton(0)});
}

void EventSystem::Process() {
    Sample();
    const std::vector<PointerSample>& samples = samples_;
    // Releases first: a pointer that is gone or no longer down.
    std::vector<int>& released = released_;
    released.clear();
    for (auto& [id, e] : pointers_) {
        auto it = std::find_if(samples.begin(), samples.end(),
                               [id = id](const PointerSample& s) { return s.id == id; });
        if (it == samples.end() || !it->down) {
            // Takes the last movement along, so the release hits where the pointer ended. A
            // pointer missing from the samples keeps its last known position.
            if (it != samples.end()) Move(e, it->position);
            released.push_back(id);
        }
    }
    for (int id : released) {
        // Looked up again because a handler run by an earlier Release may have called Clear. The
        // record is copied and erased before its own Release, so it outlives such a call.
        auto it = pointers_.find(id);
        if (it == pointers_.end()) continue;
        PointerEventData e = it->second;
        pointers_.erase(it);
        Release(e);
    }
    for (const PointerSample& s : samples) {
        auto it = pointers_.find(s.id);
        if (it != pointers_.end()) {
            Move(it->second, s.position);
            continue;
        }
        // A touch released above is still among the samples as not down; without this test it
        // would be pressed and released a second time.
        bool known = std::find(released.begin(), released.end(), s.id) != released.end();
        bool touch = s.id != kMouseId;
        // A touch that began and ended between two frames still taps.
        if (!s.down && (!touch || known)) continue;
        PointerEventData e;
        e.pointerId = s.id;
        e.position = e.pressPosition = s.position;
        Press(e);
        // Only a pointer that is still down is kept for later frames; a tap within one frame is
        // released at once.
        if (s.down)
            pointers_[s.id] = e;
        else
            Release(e);
    }
    DeliverWheel();
    DeliverKeys();
}

// The wheel belongs to no press, so a temporary event stands in for the mouse. The nearest scroll
// handler from the topmost object upward gets it.
void EventSystem::DeliverWheel() {
    Vector2 wheel = Input::mouseScrollDelta();
    if (wheel == Vector2(0)) return;
    PointerEventData e;
    e.pointerId = kMouseId;
    e.position = Input::mousePosition();
    e.scrollDelta = wheel;
    e.pointerCurrent = TopmostAt(e.position);
    ExecuteHierarchy<IScrollHandler>(e.pointerCurrent.get(), [&](IScrollHandler* h) { h->OnScroll(e); });
}

void EventSystem::DeliverKeys() {
    GameObject* selected = selected_.get();
    if (!selected || !selected->activeInHierarchy()) return;
    static constexpr std::pair<Key, MoveDirection> kMoves[] = {{Key::Left, MoveDirection::Left},
                                                               {Key::Right, MoveDirection::Right},
                                                               {Key::Up, MoveDirection::Up},
                                                               {Key::Down, MoveDirection::Down}};
    for (auto [key, direction] : kMoves)
        if (Input::GetKeyDown(key)) {
            ExecuteHierarchy<IMoveHandler>(
                selected, [direction = direction](IMoveHandler* h) { h->OnMove(direction); });
            return;  // the selection may have moved: one step per frame
        }
    // Reached only in frames without an arrow key press.
    if (Input::GetKeyDown(Key::Return))
        ExecuteHierarchy<ISubmitHandler>(selected, [](ISubmitHandler* h) { h->OnSubmit(); });
}

// Settles who gets the rest of this pointer's events: the nearest object with a down handler, else
// the nearest with a click handler, and separately the nearest with a drag handler. The selection
// is cleared last, so an object that selects itself in OnPointerDown keeps it.
void EventSystem::Press(PointerEventData& e) {
    e.pressTime = Now();
    e.eligibleForClick = true;
    e.delta = Vector2(0);
    GameObject* current = TopmostAt(e.position);
    e.pointerCurrent = current;
    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
    if (!press) press = HandlerObject<IPointerClickHandler>(current);
    e.pointerPress = press;
    e.pointerDrag = HandlerObject<IDragHandler>(current);
    // Pressing elsewhere ends the editing of a focused field.
    if (selected_.get() && selected_.get() != press) SetSelectedGameObject(nullptr);
}

void EventSystem::Move(PointerEventData& e, const Vector2& position) {
    e.delta = position - e.position;
    e.position = position;
    GameObject* drag = e.pointerDrag.get();
    // Measured from the press point, not from the last frame. With a threshold of 10, moving along
    // a line to 6 and then 12 away starts the drag in the second frame, and the first OnDrag
    // carries a delta of 6.
    if (drag && !e.dragging && glm::length(position - e.pressPosition) >= pixelDragThreshold) {
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
        // A drag taken by another object (a scroll view under a button) cancels the press.
        if (GameObject* press = e.pointerPress.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
        }
    }
    if (e.dragging && drag && e.delta != Vector2(0))
        Execute<IDragHandler>(drag, [&](IDragHandler* h) { h->OnDrag(e); });
}

void EventSystem::Release(PointerEventData& e) {
    GameObject* current = TopmostAt(e.position);
    e.pointerCurrent = current;
    if (GameObject* press = e.pointerPress.get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
        // The release must land on the pressed object or on a child with no click handler nearer
        // to it. An object that is both pressed and dragged can still be clicked after its drag.
        if (e.eligibleForClick && HandlerObject<IPointerClickHandler>(current) == press)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
    }
    if (e.dragging)
        if (GameObject* drag = e.pointerDrag.get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(e); });
    e.dragging = false;
}

// Forgets the pointers and the selection without any up, end-drag or deselect call.
void EventSystem::Clear() {
    pointers_.clear();
    selected_ = nullptr;
}
