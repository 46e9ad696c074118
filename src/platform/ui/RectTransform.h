#pragma once
// The rectangle of a screen UI object, laid out inside its parent's rectangle. It sits next to the
// object's Transform and drives that Transform's local x and y: local position = the anchor point
// in the parent's rectangle + anchoredPosition. Code (or a tween) that moves the Transform directly
// moves anchoredPosition with it, so the two never disagree. A root canvas sizes its rectangle to
// the screen, so world coordinates of screen-space UI are screen pixels.
#include <array>
#include <limits>

#include "platform/Component.h"
#include "platform/Mathf.h"

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);

    /// The rectangle in its own local space (origin at the pivot).
    Rect rect() const;
    /// Width and height of rect().
    Vector2 size() const { return rect().size(); }
    /// Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    /// Whether a screen point (screen-space canvas) lies inside the rectangle.
    bool ContainsScreenPoint(const Vector2& screenPoint) const;
    /// The screen point in this rectangle's local space (origin at the pivot).
    Vector2 ScreenToLocal(const Vector2& screenPoint) const;
    /// Applies the rectangle to the Transform now (parents first).
    void ForceUpdateRectTransforms() const { Sync(); }

    void Awake() override;

    static constexpr auto fields() {
        return std::tuple{
            field("anchorMin", &RectTransform::anchorMin_), field("anchorMax", &RectTransform::anchorMax_),
            field("anchoredPosition", &RectTransform::anchoredPosition_),
            field("sizeDelta", &RectTransform::sizeDelta_), field("pivot", &RectTransform::pivot_)};
    }

private:
    Vector2 ParentSize() const;
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    void SyncSelf() const;
    void Sync() const;
    void Apply() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    // Unset (NaN) until the first layout: a rectangle added to a placed object, or loaded
    // without an anchored position, takes the Transform's place instead of moving it.
    mutable Vector2 anchoredPosition_{std::numeric_limits<float>::quiet_NaN()};
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};

    // What this rectangle last wrote into the Transform, to notice direct moves.
    mutable bool synced_ = false;
    mutable Vector2 writtenLocal_{0, 0};
    mutable Vector2 writtenReference_{0, 0};
    mutable const Transform* writtenParent_ = nullptr;
};
