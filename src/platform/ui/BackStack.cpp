/*
 * Keeps the world's back handlers in push order and offers an Escape press, or a call to Back, to
 * them one by one until one returns true. BackHandler holds one entry for a component and replaces
 * it on each new Push.
 */
#include "platform/ui/BackStack.h"

#include <algorithm>

#include "platform/Input.h"

BackStack* BackStack::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetSubsystem<BackStack>() : nullptr;
}

bool BackStack::Back() {
    BackStack* s = Get();
    return s && s->Dispatch();
}

int BackStack::Push(Component* owner, int priority, Handler fn) {
    int id = nextId_++;
    entries_.push_back({id, priority, nextOrder_++, Ref<Component>(owner), std::move(fn)});
    return id;
}

void BackStack::Remove(int id) {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; }),
        entries_.end());
}

namespace {
bool Live(const Ref<Component>& owner) {
    Component* c = owner.get();
    return c && c->isActiveAndEnabled();
}
}  // namespace

int BackStack::liveCount() const {
    return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return Live(e.owner); }));
}

bool BackStack::Dispatch() {
    // A handler may push or remove handlers: work from a sorted copy.
    std::vector<Entry> order = entries_;
    // Handlers pushed with priorities 0, 100, 100 are asked in the order third, second, first.
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        return a.priority != b.priority ? a.priority > b.priority : a.order > b.order;
    });
    for (const Entry& e : order) {
        if (!Live(e.owner)) continue;
        // An earlier handler in this pass may have removed this one, and then its copy must not
        // run.
        bool stillThere =
            std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; });
        if (stillThere && e.fn()) return true;
    }
    return false;
}

void BackStack::Update() {
    // Only entries whose owner is gone are dropped; those of disabled owners stay and are asked
    // again once enabled.
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.owner.get(); }),
        entries_.end());
    if (Input::GetKeyDown(Key::Escape)) Dispatch();
}

void BackHandler::Push(Component* owner, int priority, BackStack::Handler fn) {
    Remove();
    BackStack* s = BackStack::Get();
    if (!s) return;
    world_ = Engine::Current();
    id_ = s->Push(owner, priority, std::move(fn));
}

void BackHandler::Remove() {
    if (!id_) return;
    // Ids count per stack, so in another world the same number could name a different entry; there
    // the id is just forgotten.
    if (Engine::Current() == world_)
        if (BackStack* s = world_->FindSubsystem<BackStack>()) s->Remove(id_);
    id_ = 0;
    world_ = nullptr;
}
