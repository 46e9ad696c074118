/*
 * Decides when a layout group must arrange its children again, and does the arranging for rows and
 * columns. RebuildIfChanged gathers the layout's inputs into a list of numbers and calls Rebuild
 * only when the list differs from the stored one. Arrange fits the group's own rectangle first,
 * then measures the children with ChildSize and positions them with PlaceChild.
 * ForceRebuildLayoutImmediate rebuilds without the comparison.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/UISystem.h"

void LayoutGroup::OnEnable() {
    if (UISystem* ui = UISystem::Get()) ui->AddLayoutGroup(this);
}

void LayoutGroup::OnDisable() {
    if (UISystem* ui = UISystem::Find()) ui->RemoveLayoutGroup(this);
}

// Child order matters as well as content: each child adds its id, sizes and pivot in sibling
// order, so reordering, adding or removing one changes the list. Fills children_ as a reused
// buffer.
void LayoutGroup::Signature(std::vector<double>& out) const {
    out.clear();
    if (const RectTransform* rt = GetComponent<RectTransform>()) {
        Vector2 size = rt->size();
        out.insert(out.end(), {size.x, size.y});
    }
    out.insert(out.end(), {double(padding.left), double(padding.right), double(padding.top),
                           double(padding.bottom), double(childAlignment)});
    if (const ContentSizeFitter* fit = GetComponent<ContentSizeFitter>(); fit && fit->enabled())
        out.insert(out.end(), {double(fit->horizontalFit), double(fit->verticalFit)});
    AppendSettings(out);
    LayoutChildren(children_);
    for (const RectTransform* c : children_) {
        auto id = c->gameObject()->GetInstanceID();
        Vector2 pivot = c->pivot();
        // A double holds whole numbers exactly only up to 53 bits, so the id is stored as two
        // 32-bit halves.
        out.insert(out.end(), {double(id >> 32), double(id & 0xffffffffu), ChildSize(c, 0), ChildSize(c, 1),
                               pivot.x, pivot.y});
    }
}

void LayoutGroup::RebuildIfChanged() {
    Signature(signature_);
    if (signature_ == lastSignature_) return;
    Rebuild();
    // Taken again after Rebuild, which may itself change the group's size and the children's.
    // Storing the earlier list would make the next call see a difference and rebuild for nothing.
    Signature(lastSignature_);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    LayoutChildren(out);
    return out;
}

void LayoutGroup::LayoutChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        // Tests the child's own flag, so an inactive parent does not empty the list.
        if (!go->activeSelf()) continue;
        if (const LayoutElement* le = go->GetComponent<LayoutElement>();
            le && le->enabled() && le->ignoreLayout)
            continue;
        if (RectTransform* rt = go->GetComponent<RectTransform>()) out.push_back(rt);
    }
}

float LayoutGroup::ChildSize(const RectTransform* child, int axis) {
    if (const LayoutElement* le = child->GetComponent<LayoutElement>(); le && le->enabled()) {
        float preferred = axis == 0 ? le->preferredWidth : le->preferredHeight;
        // Zero is a valid preferred size; only a negative value falls through to the child's
        // rectangle.
        if (preferred >= 0) return preferred;
    }
    return child->rect().size()[axis];
}

float LayoutGroup::AlignmentFactor(int axis) const {
    // The value counts along rows of three, top row first: 5 gives 5 % 3 = 2, so 1.0 (right), and
    // 5 / 3 = 1, so 0.5 (middle).
    int a = int(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, float width, float height) const {
    // Anchored to the top-left corner, so the child's place does not depend on the group's size.
    child->SetAnchors(Vector2(0, 1), Vector2(0, 1));
    child->SetSizeDelta(Vector2(width, height));
    Vector2 pivot = child->pivot();
    // x and y give the child's top-left corner measured downwards, while the anchored position
    // refers to the pivot with y upwards. A 100 by 40 child with a centred pivot at (10, 20) gets
    // (60, -40).
    child->SetAnchoredPosition(Vector2(x + pivot.x * width, -(y + (1 - pivot.y) * height)));
}

void LayoutGroup::FitOwnSize() const {
    const ContentSizeFitter* fit = GetComponent<ContentSizeFitter>();
    RectTransform* rt = GetComponent<RectTransform>();
    if (!fit || !fit->enabled() || !rt) return;
    Vector2 preferred = PreferredSize();
    if (fit->horizontalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(0, preferred.x);
    if (fit->verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(1, preferred.y);
}

// These settings join the signature, so changing one at run time leads to a new layout.
void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<double>& out) const {
    out.insert(out.end(),
               {spacing, double(childForceExpandWidth), double(childForceExpandHeight),
                double(childControlWidth), double(childControlHeight), double(reverseArrangement)});
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredAlong(int axis) const {
    auto children = LayoutChildren();
    float along = 0, across = 0;
    for (const RectTransform* c : children) {
        along += ChildSize(c, axis);
        across = std::max(across, ChildSize(c, 1 - axis));
    }
    // Gaps lie only between children; the check keeps size() - 1 from wrapping around on an empty
    // list.
    if (!children.empty()) along += spacing * float(children.size() - 1);
    Vector2 out;
    out[axis] = along;
    out[1 - axis] = across;
    return out + Vector2(float(padding.left + padding.right), float(padding.top + padding.bottom));
}

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
    FitOwnSize();
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    auto children = LayoutChildren();
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    const int across = 1 - axis;
    const Vector2 size = rt->size();
    const Vector2 padStart(float(padding.left), float(padding.top));
    const Vector2 inner =
        size - Vector2(float(padding.left + padding.right), float(padding.top + padding.bottom));
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    std::vector<Vector2> sizes;
    float total = spacing * float(children.size() - 1);
    for (const RectTransform* c : children) {
        Vector2 s(ChildSize(c, 0), ChildSize(c, 1));
        // Stretching across the layout needs both flags; with only one, the child keeps its own
        // size on that axis.
        if (control[across] && expand[across]) s[across] = inner[across];
        sizes.push_back(s);
        total += s[axis];
    }
    // Left-over room: grown children when the group controls their size, wider slots otherwise.
    float extra = expand[axis] ? std::max(0.0f, inner[axis] - total) / float(children.size()) : 0.0f;
    // Inner width 300, children of 100 and 50 and spacing 10 give total 160 and extra 70.
    // Controlled children grow to 170 and 120; otherwise they keep their sizes and each slot gains
    // 70.
    float slotExtra = control[axis] ? 0.0f : extra;
    if (control[axis])
        for (Vector2& s : sizes) s[axis] += extra;
    float used = total + extra * float(children.size());
    // The group is shifted as a whole only when room remains after expansion. An overfull row
    // starts at the padding.
    float cursor = padStart[axis] + std::max(0.0f, inner[axis] - used) * AlignmentFactor(axis);

    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 s = sizes[i];
        Vector2 corner;
        // Aligns the child within its own widened slot; slotExtra is 0 when the child itself has
        // grown.
        corner[axis] = cursor + slotExtra * AlignmentFactor(axis);
        // Not clamped, so a centred child larger than the inner room sticks out equally on both
        // sides.
        corner[across] = padStart[across] + (inner[across] - s[across]) * AlignmentFactor(across);
        PlaceChild(children[i], corner.x, corner.y, s.x, s.y);
        cursor += s[axis] + slotExtra + spacing;
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    // Parents first: a child group sees the size its parent gave it.
    std::vector<LayoutGroup*> groups = root->GetComponentsInChildren<LayoutGroup>();
    // Leaves lastSignature_ untouched, so a later RebuildIfChanged may arrange the same group once
    // more.
    for (LayoutGroup* g : groups)
        if (g->isActiveAndEnabled()) g->Rebuild();
    for (RectTransform* rt : root->GetComponentsInChildren<RectTransform>()) rt->ForceUpdateRectTransforms();
}
