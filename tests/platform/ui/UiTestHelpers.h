#pragma once
// Builds small screen UI hierarchies for the UI tests.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uitest {
inline GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<CanvasScaler>();  // 1920 x 1080 reference, matched on width
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

inline RectTransform* MakeRect(GameObject* parent, const std::string& name, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
                               Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(anchoredPosition);
    return rt;
}

/// A centred image of the given size at a position relative to the parent's centre.
inline Image* MakeImage(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    RectTransform* rt = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rt->gameObject()->AddComponent<Image>();
}

/// A mouse click at the centre of a screen-space element: pressed in one frame (`frame` runs one),
/// released in the next.
template <class FrameFn>
void ClickCentre(GameObject* go, FrameFn frame) {
    ASSERT_NE(go, nullptr);
    auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
    Input::SetMousePosition(Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    Input::SetMouseButton(0, true);
    frame();
    Input::SetMouseButton(0, false);
    frame();
}

/// A world with one screen canvas, fed by mouse input one frame at a time.
class UiWorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1 / 60.0f;
    void SetUp() override {
        Screen::Reset();
        Input::Reset();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
    }
    void Frame() {
        engine.Frame(kFrame);
        Input::EndFrame();
    }
    /// A mouse click: pressed in one frame, released in the next.
    void Click(Vector2 p) {
        Input::SetMousePosition(p);
        Input::SetMouseButton(0, true);
        Frame();
        Input::SetMouseButton(0, false);
        Frame();
    }
    /// A key pressed in one frame and released in the next.
    void PressKey(Key k) {
        Input::SetKey(k, true);
        Frame();
        Input::SetKey(k, false);
        Frame();
    }
    Engine engine;
    GameObject* canvas = nullptr;
};
}  // namespace uitest
