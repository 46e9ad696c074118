#pragma once
// A horizontal selection strip: the player drags or swipes a row of tiles sideways; the nearest
// tile snaps to the centre marker and grows, and `onUpdateIndex` hears the centred index every
// frame (subscribers ignore an unchanged index themselves).
//
// Gestures, with pointer positions normalised to a 1080 x 1920 reference: a press counts only
// inside the band minY < y < maxY; after `minimumDeltaPos` of travel a mainly horizontal gesture
// drags the strip one to one, a mainly vertical one is ignored until release; a quick release
// (under 0.7 s, more than `minimumXSwipe` across) moves exactly one tile; any other release snaps
// to the nearest tile. The mouse works as a finger; the wheel over the band steps one tile; with
// focus (the event system's selection, taken by a press in the band or when nothing else has
// it, see StripFocus.h) Left and Right step one tile and Enter presses the centred tile's button.
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ValueEvent.h"

using OnUpdateIndex = ValueEvent<int>;

class MoveablePanel : public Component, public IMoveHandler, public ISubmitHandler {
public:
    OnUpdateIndex onUpdateIndex;
    float maxY = 1920, minY = 0;  // normalised band of presses that count
    float minimumDeltaPos = 50;
    float minimumXPos = 45;
    float minimumXSwipe = 80;
    float maxScaleDistance = 350;  // world units
    float centerSize = 0.1f;
    float sideSize = 0.8f;
    Ref<RectTransform> parent;  // the strip's content, moved sideways
    Ref<HorizontalLayoutGroup> layoutGroup;
    Ref<Transform> centerPoint;

    int index = 0;
    std::vector<Ref<RectTransform>> allPanel;
    std::vector<float> allXPos;
    int startIndex = 0;
    Vector2 currPos{0};  // normalised press position
    Vector2 lastPos{0};  // latest raw pointer position
    bool isValid = false;
    bool isMoving = false;
    bool isSkipped = false;
    bool setup = false;
    float startX = 0;        // pointer x in the content's parent space when the drag began
    float startXParent = 0;  // content x then
    float timer = 0;
    float currX = 0;  // normalised horizontal travel of the gesture
    bool getTouch = false;

    void SetupSnapper(const std::vector<Transform*>& tabs, int startIndex);
    void MoveTo(int index);
    void SelectTab(int indexTab);
    int tileCount() const { return int(allPanel.size()); }
    bool hasFocus() const;

    void OnEnable() override;
    void Update() override;
    void OnMove(MoveDirection direction) override;
    void OnSubmit() override;

    static constexpr auto fields() {
        return std::tuple{field("onUpdateIndex", &MoveablePanel::onUpdateIndex),
                          field("maxY", &MoveablePanel::maxY),
                          field("minY", &MoveablePanel::minY),
                          field("minimumDeltaPos", &MoveablePanel::minimumDeltaPos),
                          field("minimumXPos", &MoveablePanel::minimumXPos),
                          field("minimumXSwipe", &MoveablePanel::minimumXSwipe),
                          field("maxScaleDistance", &MoveablePanel::maxScaleDistance),
                          field("centerSize", &MoveablePanel::centerSize),
                          field("sideSize", &MoveablePanel::sideSize),
                          field("parent", &MoveablePanel::parent),
                          field("layoutGroup", &MoveablePanel::layoutGroup),
                          field("centerPoint", &MoveablePanel::centerPoint)};
    }
    static constexpr auto methods() {
        return std::tuple{method("MoveTo", &MoveablePanel::MoveTo),
                          method("SelectTab", &MoveablePanel::SelectTab)};
    }

private:
    void Press(const Vector2& screen);
    void Hold(const Vector2& screen);
    void Release();
    void CheckCenterPoint();
    void ScaleTiles();
    void ReadWheel();
    int Clamped(int i) const;
    float ContentX() const;
    void SetContentX(float x);
    float PointerX(const Vector2& screen) const;

    bool wasHeld_ = false;
    int moveEndedFrame_ = -1;  // a tile's click in the frame a drag ended is part of the drag
};
