#include "platform/ui/detail/UISystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace {
int Depth(const Component* c) {
    int d = 0;
    for (const Transform* t = c->transform()->parent(); t; t = t->parent()) ++d;
    return d;
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

struct DrawGroup {
    int order;
    size_t index;
    std::vector<Graphic*> graphics;
};

// Collects the graphics below `go` in hierarchy order; nested canvases that sort on their own
// start their own group.
void Collect(GameObject* go, std::vector<Graphic*>& into, std::vector<DrawGroup>& groups, size_t& counter,
             bool isRoot) {
    if (!go->activeInHierarchy()) return;
    if (!isRoot)
        if (Canvas* c = go->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) {
            groups.push_back({c->sortingOrder, counter++, {}});
            size_t mine = groups.size() - 1;
            std::vector<Graphic*> own;
            Collect(go, own, groups, counter, true);
            groups[mine].graphics = std::move(own);
            return;
        }
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->enabled()) into.push_back(g);
    for (Transform* child : go->transform()->children())
        Collect(child->gameObject(), into, groups, counter, false);
}
}  // namespace

UISystem::UISystem() : events_(std::make_unique<EventSystem>(this)) {}
UISystem::~UISystem() = default;

UISystem* UISystem::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetSubsystem<UISystem>() : nullptr;
}

UISystem* UISystem::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindSubsystem<UISystem>() : nullptr;
}

void UISystem::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UISystem::RemoveCanvas(Canvas* c) { Erase(canvases_, c); }
void UISystem::AddLayoutGroup(LayoutGroup* g) {
    if (std::find(layoutGroups_.begin(), layoutGroups_.end(), g) == layoutGroups_.end())
        layoutGroups_.push_back(g);
}
void UISystem::RemoveLayoutGroup(LayoutGroup* g) { Erase(layoutGroups_, g); }

std::vector<Graphic*> UISystem::GraphicsInDrawOrder() const {
    std::vector<DrawGroup> groups;
    size_t counter = 0;
    for (Canvas* c : canvases_) {
        if (!c->isRootCanvas() || c->renderMode == RenderMode::WorldSpace || !c->isActiveAndEnabled())
            continue;
        groups.push_back({c->sortingOrder, counter++, {}});
        size_t mine = groups.size() - 1;
        std::vector<Graphic*> own;
        Collect(c->gameObject(), own, groups, counter, true);
        groups[mine].graphics = std::move(own);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const DrawGroup& a, const DrawGroup& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    std::vector<Graphic*> out;
    for (const DrawGroup& g : groups) out.insert(out.end(), g.graphics.begin(), g.graphics.end());
    return out;
}

void UISystem::RunLayout() {
    std::vector<LayoutGroup*> groups = layoutGroups_;
    std::stable_sort(groups.begin(), groups.end(),
                     [](const LayoutGroup* a, const LayoutGroup* b) { return Depth(a) < Depth(b); });
    for (LayoutGroup* g : groups)
        if (g->isActiveAndEnabled()) g->RebuildIfChanged();
    // Every rectangle writes its Transform, so code reading positions sees the current layout.
    std::vector<Canvas*> canvases = canvases_;
    for (Canvas* c : canvases)
        if (c->isRootCanvas() && c->isActiveAndEnabled())
            for (RectTransform* rt : c->GetComponentsInChildren<RectTransform>())
                rt->ForceUpdateRectTransforms();
}

void UISystem::Update() {
    if (const Engine* e = Engine::Current(); !e || e->drawn()) RunLayout();
    events_->Process();
}

void UISystem::Shutdown() {
    events_->Clear();
    canvases_.clear();
    layoutGroups_.clear();
}
