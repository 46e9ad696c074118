/*
 * Keeps one shared holder in instance_, filled by Awake. Instance returns it, or builds a new
 * object with its rectangle and parent set before the component is added.
 */
#include "ui/HoverInstance.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {
const bool registered = RegisterComponent<HoverInstance>("HoverInstance");
}

void HoverInstance::Awake() {
    // The first holder to wake keeps the slot while it lives.
    if (!instance_) instance_ = this;
}

HoverInstance* HoverInstance::Instance() {
    if (HoverInstance* h = instance_.get()) return h;
    // Without a running engine nothing is created and callers get null.
    if (!Engine::Current()) return nullptr;
    GameObject* go = GameObject::Create("Hover");
    auto* rt = go->AddComponent<RectTransform>();
    if (Canvas* canvas = FindObjectOfType<Canvas>()) go->transform()->SetParent(canvas->transform(), false);
    rt->SetSizeDelta({500, 100});
    rt->SetAnchoredPosition({0, 0});
    return go->AddComponent<HoverInstance>();
}
