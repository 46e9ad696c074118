#pragma once
// The listeners code adds to an event (UIEvent, ValueEvent), called in the order they were added.
// Each gets an id for RemoveListener; a call walks a copy, so a listener may add or remove
// listeners while it runs. A copy of an event starts without listeners: they belong to the owner
// of the original (a cloned scene object keeps only its scene bindings), and assigning an event
// keeps the listeners it has.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    ListenerList() = default;
    ListenerList(const ListenerList&) {}
    ListenerList& operator=(const ListenerList&) { return *this; }

    /// Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        int id = nextId_++;
        items_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].first == id) {
                items_.erase(items_.begin() + long(i));
                return;
            }
    }
    void RemoveAllListeners() { items_.clear(); }
    int listenerCount() const { return int(items_.size()); }

protected:
    void CallListeners(const Args&... args) const {
        auto copy = items_;
        for (auto& [id, fn] : copy) fn(args...);
    }

private:
    std::vector<std::pair<int, Listener>> items_;
    int nextId_ = 1;
};
