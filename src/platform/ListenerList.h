#pragma once
// Listeners that code adds to an event, called in the order they were added. Each gets an id for
// Remove; a call walks a copy, so a listener may add or remove listeners while it runs.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener fn) {
        int id = nextId_++;
        items_.push_back({id, std::move(fn)});
        return id;
    }
    void Remove(int id) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].first == id) {
                items_.erase(items_.begin() + long(i));
                return;
            }
    }
    void Clear() { items_.clear(); }
    int count() const { return int(items_.size()); }
    void Call(const Args&... args) const {
        auto copy = items_;
        for (auto& [id, fn] : copy) fn(args...);
    }

private:
    std::vector<std::pair<int, Listener>> items_;
    int nextId_ = 1;
};
