/*
 * Keeps a world's canvases and layout groups, and derives from them the current layout and the
 * list of graphics to draw. Update lays out first and processes events second, so pointer handling
 * works on rectangles that layout has just applied in a drawn frame. For drawing, Collect walks
 * the hierarchy of root canvases into numbered groups, which are then sorted and joined. These
 * groups are mutable scratch data reused by the const methods, so two listings must not run at
 * once.
 */
#include "platform/ui/detail/UISystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/InsertionSort.h"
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

// An item that is not in the list leaves it unchanged, so removing twice does no harm.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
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
    std::vector<Graphic*> out;
    GraphicsInDrawOrder(out);
    return out;
}

// Returns an index, not a reference, because a later emplace_back may move the groups while
// Collect is still filling an earlier one. Clearing a reused group keeps its capacity.
size_t UISystem::NewGroup(int order) const {
    if (drawGroupsUsed_ == drawGroups_.size()) drawGroups_.emplace_back();
    DrawGroup& g = drawGroups_[drawGroupsUsed_];
    g.order = order;
    g.graphics.clear();
    return drawGroupsUsed_++;
}

// Collects the graphics below `go` in hierarchy order into group `into`; nested canvases that sort
// on their own start their own group.
void UISystem::Collect(GameObject* go, size_t into, bool isRoot) const {
    if (!go->activeInHierarchy()) return;
    if (!isRoot)
        if (Canvas* c = go->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) {
            // The new group takes the canvas's whole subtree. Passing isRoot as true skips the
            // canvas test for this object, which would otherwise start groups without end.
            Collect(go, NewGroup(c->sortingOrder), true);
            return;
        }
    go->ForEachComponent<Graphic>([&](Graphic* g) {
        if (g->enabled()) drawGroups_[into].graphics.push_back(g);
    });
    for (Transform* child : go->transform()->children()) Collect(child->gameObject(), into, false);
}

void UISystem::GraphicsInDrawOrder(std::vector<Graphic*>& out) const {
    drawGroupsUsed_ = 0;
    for (Canvas* c : canvases_) {
        if (!c->isRootCanvas() || c->renderMode == RenderMode::WorldSpace || !c->isActiveAndEnabled())
            continue;
        Collect(c->gameObject(), NewGroup(c->sortingOrder), true);
    }
    // Groups by sorting order, then in the order they were found (their place in the list).
    drawOrder_.resize(drawGroupsUsed_);
    for (size_t i = 0; i < drawGroupsUsed_; ++i) drawOrder_[i] = i;
    // std::sort may reorder equals, so the index breaks ties: groups 0, 1, 2 with orders 5, 0, 5
    // come out as 1, 0, 2.
    std::sort(drawOrder_.begin(), drawOrder_.end(), [&](size_t a, size_t b) {
        const int oa = drawGroups_[a].order, ob = drawGroups_[b].order;
        return oa != ob ? oa < ob : a < b;
    });
    out.clear();
    for (size_t i : drawOrder_) {
        const std::vector<Graphic*>& g = drawGroups_[i].graphics;
        out.insert(out.end(), g.begin(), g.end());
    }
}

void UISystem::RunLayout() {
    // Copies, as a rebuild may add or remove groups and canvases; kept from frame to frame.
    std::vector<LayoutGroup*>& groups = layoutScratch_.groups;
    groups = layoutGroups_;
    // Shallowest first, in the order they came.
    InsertionSort(groups, [](LayoutGroup* a, LayoutGroup* b) { return Depth(a) < Depth(b); });
    // The state is asked at the group's turn, as an earlier rebuild may have switched it off.
    for (LayoutGroup* g : groups)
        if (g->isActiveAndEnabled()) g->RebuildIfChanged();
    // Every rectangle writes its Transform, so code reading positions sees the current layout.
    std::vector<Canvas*>& canvases = layoutScratch_.canvases;
    canvases = canvases_;
    for (Canvas* c : canvases)
        if (c->isRootCanvas() && c->isActiveAndEnabled()) {
            c->gameObject()->GetComponentsInChildren(layoutScratch_.rects);
            for (RectTransform* rt : layoutScratch_.rects) rt->ForceUpdateRectTransforms();
        }
}

void UISystem::Update() {
    // A frame that is not drawn skips the layout, but its events are still processed.
    if (const Engine* e = Engine::Current(); !e || e->drawn()) RunLayout();
    events_->Process();
}

void UISystem::Shutdown() {
    events_->Clear();
    canvases_.clear();
    layoutGroups_.clear();
}
