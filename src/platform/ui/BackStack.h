#pragma once
// "Back" (Escape on the desktop) goes to exactly one handler: the topmost of an ordered stack.
// The highest priority wins; among equal priorities the handler pushed last. A handler returns
// true when it took the press, false to pass it down (a panel that is not closable right now).
// Handlers whose owner is disabled, inactive or gone are skipped.
//
// Read Escape only through this stack, so that an open popup closes before the panel under it,
// and a panel before the scene's own back action (quit dialog, previous menu):
//
//     class QuitUI : public Component {
//         BackHandler back_;  // a member: leaves the stack with its component
//         void OnEnable() override {
//             back_.Push(this, BackPriority::Scene, [this] { ShowQuit(); return true; });
//         }
//         void OnDisable() override { back_.Remove(); }
//     };
//
// The stack reads Escape once per frame after every component Update; `BackStack::Back()`
// presses back from code (a controller's B button, tests).
#include <functional>
#include <vector>

#include "platform/Engine.h"

namespace BackPriority {
constexpr int Scene = 0;    // the scene's default back action
constexpr int Panel = 100;  // a panel or pause menu opened over the scene
constexpr int Popup = 200;  // confirmation popups: always first
}  // namespace BackPriority

class BackStack : public EngineSubsystem {
public:
    using Handler = std::function<bool()>;
    /// The current world's stack (created on first use); null without a world.
    static BackStack* Get();
    /// Presses back in the current world; true when a handler took it.
    static bool Back();

    int Push(Component* owner, int priority, Handler fn);
    void Remove(int id);
    /// Runs the topmost live handler that takes the press; true when one did.
    bool Dispatch();
    /// Handlers that would be asked now, topmost first (owners alive and enabled).
    int liveCount() const;

    void Update() override;
    void Shutdown() override { entries_.clear(); }

private:
    struct Entry {
        int id;
        int priority;
        uint64_t order;
        Ref<Component> owner;
        Handler fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
    uint64_t nextOrder_ = 1;
};

/// A component's place on the current world's back stack; removed when it is destroyed.
class BackHandler {
public:
    BackHandler() = default;
    BackHandler(const BackHandler&) = delete;
    BackHandler& operator=(const BackHandler&) = delete;
    ~BackHandler() { Remove(); }
    /// Pushes (again, on top of its priority) `fn` for `owner`.
    void Push(Component* owner, int priority, BackStack::Handler fn);
    void Remove();
    bool pushed() const { return id_ != 0; }

private:
    int id_ = 0;
    Engine* world_ = nullptr;
};
