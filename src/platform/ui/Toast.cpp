#include "platform/ui/Toast.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
// Per world, so that a test's toasts end with its world.
class ToastSystem : public EngineSubsystem {
public:
    std::vector<ToastMessage> messages;
    void Update() override {
        Engine* e = Engine::Current();
        float dt = e ? e->time().unscaledDeltaTime : 0.0f;
        for (ToastMessage& m : messages) m.remaining -= dt;
        messages.erase(std::remove_if(messages.begin(), messages.end(),
                                      [](const ToastMessage& m) { return m.remaining <= 0; }),
                       messages.end());
    }
    void Shutdown() override { messages.clear(); }
};

ToastSystem* System(bool create) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    return create ? e->GetSubsystem<ToastSystem>() : e->FindSubsystem<ToastSystem>();
}
}  // namespace

void Toast::Show(const std::string& text, float seconds) {
    Log("toast: " + text);
    if (ToastSystem* s = System(true)) s->messages.push_back({text, seconds > 0 ? seconds : kShort});
}

std::vector<ToastMessage> Toast::Active() {
    ToastSystem* s = System(false);
    return s ? s->messages : std::vector<ToastMessage>{};
}

void Toast::Clear() {
    if (ToastSystem* s = System(false)) s->messages.clear();
}
