#pragma once
// Base of the layout groups: they place the active children that have a rectangle, in sibling
// order, inside their own rectangle less the padding. The layout pass of every frame (parents
// before children, also Canvas::ForceUpdateCanvases) rebuilds a group only when something it
// depends on changed: its children, their order, activity or size, its own size or settings. A
// child moved by code or a tween therefore keeps its place until then. LayoutRebuilder forces it.
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/ui/Text.h"

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    static constexpr auto fields() {
        return std::tuple{field("left", &RectOffset::left), field("right", &RectOffset::right),
                          field("top", &RectOffset::top), field("bottom", &RectOffset::bottom)};
    }
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Places the children now.
    virtual void Rebuild() = 0;
    /// Rebuild() when the layout's inputs changed since the last rebuild.
    void RebuildIfChanged();
    /// Padding plus the children's sizes (and spacing) along each axis.
    virtual Vector2 PreferredSize() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("padding", &LayoutGroup::padding),
                          field("childAlignment", &LayoutGroup::childAlignment)};
    }

protected:
    /// Adds the subclass's settings to the change check.
    virtual void AppendSettings(std::vector<double>& out) const = 0;
    std::vector<RectTransform*> LayoutChildren() const;
    /// The same into `out` (emptied first).
    void LayoutChildren(std::vector<RectTransform*>& out) const;
    /// The child's size along an axis as the layout sees it.
    static float ChildSize(const RectTransform* child, int axis);
    /// 0, 0.5 or 1 along an axis (x from the left, y from the top) for childAlignment.
    float AlignmentFactor(int axis) const;
    /// Puts a child's top-left corner at (x from the left, y from the top) with the given size.
    void PlaceChild(RectTransform* child, float x, float y, float width, float height) const;
    /// Applies a ContentSizeFitter on this object, if any.
    void FitOwnSize() const;

private:
    void Signature(std::vector<double>& out) const;
    std::vector<double> lastSignature_;
    // Checked every frame: kept so that an unchanged layout costs no allocation.
    std::vector<double> signature_;
    mutable std::vector<RectTransform*> children_;
};

/// Linear layout along one axis (0 = horizontal, 1 = vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    static constexpr auto fields() {
        return std::tuple_cat(
            LayoutGroup::fields(),
            std::tuple{
                field("spacing", &HorizontalOrVerticalLayoutGroup::spacing),
                field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth),
                field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight),
                field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth),
                field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight),
                field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement)});
    }

protected:
    void AppendSettings(std::vector<double>& out) const override;
    void Arrange(int axis);
    Vector2 PreferredAlong(int axis) const;
};

/// Runs layout at once (e.g. right after creating tiles, before reading their positions).
struct LayoutRebuilder {
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};
