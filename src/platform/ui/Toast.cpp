#include "platform/ui/Toast.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr int kSortingOrder = 32000;  // over every screen, the loading cover included
constexpr int kFontSize = 34;         // canvas units on the 1920 x 1080 reference
constexpr float kBottom = 110, kGap = 16, kPadX = 48, kPadY = 22, kMaxWidth = 1500;
constexpr float kFadeOut = 0.3f;  // seconds
const Color kBox{0.05f, 0.05f, 0.07f, 0.86f};

/// Width and height of a text's box; the renderer alone measures glyphs, so this is an estimate
/// generous enough for the default font.
Vector2 BoxSize(const std::string& text) {
    size_t longest = 0, lines = 1, run = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else if ((c & 0xC0) != 0x80) {  // count characters, not UTF-8 continuation bytes
            longest = std::max(longest, ++run);
        }
    }
    const float width = std::min(kMaxWidth, float(longest) * kFontSize * 0.5f + 2 * kPadX);
    return {std::max(width, 260.0f), float(lines) * kFontSize * 1.3f + 2 * kPadY};
}

// Per world, so that a test's toasts end with its world. The messages are drawn as a canvas of
// their own that survives scene loads.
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
        Draw();
    }
    void Shutdown() override {
        messages.clear();
        panels_.clear();
        overlay_ = nullptr;
    }

    /// Shows the messages at once, not from the next frame on.
    void Draw() {
        if (messages.empty() && !overlay_) return;
        if (!overlay_) CreateOverlay();
        if (!overlay_) return;
        while (panels_.size() > messages.size()) {
            if (panels_.back()) ::Destroy(panels_.back().get());
            panels_.pop_back();
        }
        while (panels_.size() < messages.size()) panels_.emplace_back(CreatePanel());
        float y = kBottom;
        // Newest at the bottom, older ones stacked above it.
        for (size_t i = messages.size(); i-- > 0;) {
            GameObject* panel = panels_[i].get();
            if (!panel) continue;
            const Vector2 size = BoxSize(messages[i].text);
            auto* rt = panel->GetComponent<RectTransform>();
            rt->SetSizeDelta(size);
            rt->SetAnchoredPosition({0, y});
            y += size.y + kGap;
            const float alpha = std::clamp(messages[i].remaining / kFadeOut, 0.0f, 1.0f);
            panel->GetComponent<Image>()->color = Color(kBox.r, kBox.g, kBox.b, kBox.a * alpha);
            auto* text = panel->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
            text->text = messages[i].text;
            text->color = Color(1, 1, 1, alpha);
        }
    }

private:
    void CreateOverlay() {
        GameObject* go = GameObject::Create("Toasts");
        if (!go) return;
        go->AddComponent<RectTransform>();
        go->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
        go->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
        ::DontDestroyOnLoad(go);
        overlay_ = go;
    }

    GameObject* CreatePanel() {
        GameObject* panel = GameObject::Create("Toast");
        auto* rt = panel->AddComponent<RectTransform>();
        panel->transform()->SetParent(overlay_->transform(), false);
        rt->SetAnchors({0.5f, 0}, {0.5f, 0});
        rt->SetPivot({0.5f, 0});
        panel->AddComponent<Image>()->raycastTarget = false;
        GameObject* label = GameObject::Create("Text");
        auto* lrt = label->AddComponent<RectTransform>();
        label->transform()->SetParent(panel->transform(), false);
        lrt->SetAnchors({0, 0}, {1, 1});
        lrt->SetSizeDelta({0, 0});
        auto* text = label->AddComponent<Text>();
        text->fontSize = kFontSize;
        text->alignment = TextAnchor::MiddleCenter;
        text->richText = false;  // a message is shown as it was written
        text->raycastTarget = false;
        return panel;
    }

    Ref<GameObject> overlay_;
    std::vector<Ref<GameObject>> panels_;
};

ToastSystem* System(bool create) {
    Engine* e = Engine::Current();
    if (!e || e->shuttingDown()) return nullptr;
    return create ? e->GetSubsystem<ToastSystem>() : e->FindSubsystem<ToastSystem>();
}
}  // namespace

void Toast::Show(const std::string& text, float seconds) {
    Log("toast: " + text);
    if (ToastSystem* s = System(true)) {
        s->messages.push_back({text, seconds > 0 ? seconds : kShort});
        s->Draw();
    }
}

std::vector<ToastMessage> Toast::Active() {
    ToastSystem* s = System(false);
    return s ? s->messages : std::vector<ToastMessage>{};
}

void Toast::Clear() {
    if (ToastSystem* s = System(false)) {
        s->messages.clear();
        s->Draw();
    }
}
