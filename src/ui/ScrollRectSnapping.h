#pragma once
// Snaps a scroll view's row of tabs to the centre marker: the tab nearest the marker grows, tabs
// fade out past the side marker, and while the player is not dragging (IsDragging, bound to the
// scroll view's drag start and end) the content glides until that tab is centred;
// `onUpdateIndex` hears the centred index every frame. With focus (see StripFocus.h) Left and
// Right step one tab and Enter presses the centred tab's button; the wheel over the scroll view
// steps one tab.
//
// ScrollRectSnapping2 is the variant that sets itself up from its scene-configured `tabs`, leaves
// alpha alone and instead lowers each tab by up to -`posBottomY` as it leaves the centre.
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ValueEvent.h"
#include "ui/MoveablePanel.h"

class ScrollRectSnapping : public Component, public IMoveHandler, public ISubmitHandler {
public:
    Ref<Transform> centerPoint;
    Ref<Transform> sidePoint;
    Ref<RectTransform> container;  // the scroll content
    float maxScaleDistance = 350;  // world units
    float centerSize = 0.1f;
    float sideSize = 0.8f;
    float speedToCenter = 15;  // per second
    OnUpdateIndex onUpdateIndex;
    bool isDragging = false;

    std::vector<Ref<Transform>> tabs;
    std::vector<Ref<CanvasGroup>> canvasGroups;
    std::vector<float> distances;
    std::vector<float> sideDistances;
    int closestIndex = 0;
    float closestDistance = 0;
    float dis = 0;  // pitch between tabs (content units)

    void SetupSnapper(const std::vector<Transform*>& tabs);
    void SnapToCenter(int index);
    void IsDragging(bool dragging);

    void Update() override;
    void OnEnable() override;
    void OnMove(MoveDirection direction) override;
    /// Presses the centred tab's button, if it has one.
    void OnSubmit() override;

    static constexpr auto fields() {
        return std::tuple{field("centerPoint", &ScrollRectSnapping::centerPoint),
                          field("sidePoint", &ScrollRectSnapping::sidePoint),
                          field("container", &ScrollRectSnapping::container),
                          field("maxScaleDistance", &ScrollRectSnapping::maxScaleDistance),
                          field("centerSize", &ScrollRectSnapping::centerSize),
                          field("sideSize", &ScrollRectSnapping::sideSize),
                          field("speedToCenter", &ScrollRectSnapping::speedToCenter),
                          field("onUpdateIndex", &ScrollRectSnapping::onUpdateIndex)};
    }
    static constexpr auto methods() {
        return std::tuple{method("SnapToCenter", &ScrollRectSnapping::SnapToCenter),
                          method("IsDragging", &ScrollRectSnapping::IsDragging)};
    }

protected:
    /// Per tab, every frame: d from the centre marker, s from the side marker (world x).
    virtual void ShapeTab(size_t i, float d, float s);
    float ScaleFor(float d) const;
    void MeasurePitch();

private:
    void ReadWheel();
    void Step(int step);
    int keyTarget_ = -1;  // a tab asked for by key or wheel, held until the next drag
};

class ScrollRectSnapping2 : public ScrollRectSnapping {
public:
    float posBottomY = -200;
    float distanceTresshold = 400;
    std::vector<Ref<RectTransform>> rects;

    void Start() override;

    static constexpr auto fields() {
        return std::tuple_cat(
            ScrollRectSnapping::fields(),
            std::tuple{field("tabs", &ScrollRectSnapping2::tabs),
                       field("posBottomY", &ScrollRectSnapping2::posBottomY),
                       field("distanceTresshold", &ScrollRectSnapping2::distanceTresshold)});
    }

protected:
    void ShapeTab(size_t i, float d, float s) override;
};
