#pragma once
// The enabled components of a kind in one world (cameras, lights, renderers...), in the order they
// were enabled, so the renderer and lookups such as Camera::main() need not walk every object.
// A kind joins in its OnEnable and leaves in its OnDisable; the world owns the lists.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

class EnabledComponents {
public:
    template <class T>
    std::vector<T*>& Of() {
        size_t slot = Slot<T>();
        if (slot >= lists_.size()) lists_.resize(slot + 1);
        if (!lists_[slot]) lists_[slot] = std::make_unique<List<T>>();
        return static_cast<List<T>&>(*lists_[slot]).items;
    }

    /// Adds a component to (or removes it from) its own world's list (see Engine.h).
    template <class T>
    static void Enable(T* component);
    template <class T>
    static void Disable(T* component);
    /// The current world's list; empty without a world.
    template <class T>
    static const std::vector<T*>& InCurrentWorld();

private:
    struct ListBase {
        virtual ~ListBase() = default;
    };
    template <class T>
    struct List : ListBase {
        std::vector<T*> items;
    };
    static size_t NextSlot() {
        static size_t next = 0;
        return next++;
    }
    template <class T>
    static size_t Slot() {
        static const size_t slot = NextSlot();
        return slot;
    }
    std::vector<std::unique_ptr<ListBase>> lists_;
};
