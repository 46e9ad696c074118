/*
 * Turns a pointer, the wheel and focus moves into a tile index and glides the strip's content to
 * that tile. `Update` passes a held pointer to `Press` and `Hold`; without one, `Release` runs
 * each frame and ends in `CheckCenterPoint`, which settles the index and moves the content. Two
 * flags steer that step: with `isSkipped` clear the nearest tile wins, with `isSkipped` set and
 * `setup` clear a swipe still has to become a step, and with both set the index is already chosen.
 * `SetupSnapper` has to fill the tile lists first.
 */
#include "ui/MoveablePanel.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "ui/StripFocus.h"

namespace {
const bool registered = RegisterComponent<MoveablePanel>("MoveablePanel");
constexpr float kSwipeSeconds = 0.7f;
// At 60 frames a second each frame covers about a sixth of the distance left, so the glide slows
// as it nears the tile.
constexpr float kGlideRate = 10;  // per second

// Thresholds are in a 1080 x 1920 reference whatever the screen.
Vector2 Normalised(const Vector2& screen) {
    // A size of 0 counts as 1 to keep the division defined. On a 540 x 960 screen, x 270 becomes
    // 540.
    return {screen.x * 1080.0f / float(std::max(1, Screen::width())),
            screen.y * 1920.0f / float(std::max(1, Screen::height()))};
}

// The first touch, else the mouse's primary button.
bool ReadPointer(Vector2& screen) {
    if (Input::touchCount() > 0) {
        const Touch& t = Input::GetTouch(0);
        screen = t.position;
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    }
    screen = Input::mousePosition();
    return Input::GetMouseButton(0);
}
}  // namespace

void MoveablePanel::SetupSnapper(const std::vector<Transform*>& tabs, int start) {
    allPanel.clear();
    allXPos.clear();
    float spacing = layoutGroup ? layoutGroup->spacing : 0;
    for (Transform* t : tabs) {
        RectTransform* rt = t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        // Counts the tiles kept, not the entries of `tabs`, so a skipped null leaves no gap and
        // both lists stay the same length.
        float j = float(allPanel.size());
        allPanel.push_back(rt);
        // The content x that shows tile j: with width 300 and spacing 20, tile 2 gives -600 - 40 =
        // -640. Its own width stands for those before it, so the tiles need one common width.
        allXPos.push_back(-(rt->size().x * j) - spacing * j);
    }
    isMoving = isSkipped = setup = false;
    startIndex = start;
    MoveTo(start);
}

int MoveablePanel::Clamped(int i) const { return allPanel.empty() ? 0 : std::clamp(i, 0, tileCount() - 1); }

void MoveablePanel::MoveTo(int i) {
    if (!allPanel.empty() && (i < 0 || i >= tileCount()))
        Log("strip index " + std::to_string(i) + " is outside its " + std::to_string(tileCount()) + " tiles");
    index = Clamped(i);
    if (!allXPos.empty()) SetContentX(allXPos[size_t(index)]);
}

void MoveablePanel::SelectTab(int indexTab) {
    // A tile's click may come before or after this frame's `Update`: `isMoving` covers the first
    // case, the frame number the second.
    if (isMoving || moveEndedFrame_ == Time::frameCount() || allPanel.empty()) return;
    index = Clamped(indexTab);
    // Both flags together make `CheckCenterPoint` glide to this index instead of picking the
    // nearest tile again; the next drag clears them.
    setup = isSkipped = true;
}

float MoveablePanel::ContentX() const { return parent ? parent->anchoredPosition().x : 0; }

void MoveablePanel::SetContentX(float x) {
    if (RectTransform* p = parent.get()) p->SetAnchoredPosition({x, p->anchoredPosition().y});
}

float MoveablePanel::PointerX(const Vector2& screen) const {
    // In the content's parent space, so the strip follows the pointer one to one at any scale.
    Transform* up = parent ? parent->transform()->parent() : nullptr;
    RectTransform* space = up ? up->gameObject()->GetComponent<RectTransform>() : nullptr;
    return space ? space->ScreenToLocal(screen).x : screen.x;
}

bool MoveablePanel::hasFocus() const { return StripFocus::Has(this); }

void MoveablePanel::OnEnable() { StripFocus::TakeIfFree(this); }

void MoveablePanel::Update() {
    Vector2 screen;
    bool held = ReadPointer(screen);
    if (held && !wasHeld_) Press(screen);
    wasHeld_ = held;
    if (held) {
        if (!isValid) return;
        Hold(screen);
    } else {
        Release();
        ReadWheel();
    }
    StripFocus::AdoptTileSelection(this);
    ScaleTiles();
}

void MoveablePanel::Press(const Vector2& screen) {
    currPos = Normalised(screen);
    isValid = minY < currPos.y && currPos.y < maxY;
    getTouch = true;
}

void MoveablePanel::Hold(const Vector2& screen) {
    timer += Time::deltaTime();
    lastPos = screen;
    Vector2 q = Normalised(screen);
    // Travel across counts for the whole gesture, so a swipe is judged by where it ends.
    currX = std::abs(q.x - currPos.x);
    if (isMoving) {
        setup = isSkipped = false;
        SetContentX(startXParent + (PointerX(screen) - startX));
        return;
    }
    if (glm::length(q - currPos) <= minimumDeltaPos) return;
    // Travel of (48, 20) is 52 long and starts a drag; (30, 45) is 54 long but too short across.
    if (currX > minimumXPos) {
        isMoving = true;
        // Both origins are taken here, not at the press, so the strip does not jump by the travel
        // that started the drag.
        startX = PointerX(screen);
        startXParent = ContentX();
    } else {
        isValid = false;  // mainly vertical: not ours until release
    }
}

void MoveablePanel::Release() {
    // `getTouch` is cleared below, so focus is taken once per press although this runs in every
    // frame without a pointer.
    if (getTouch && isValid) StripFocus::Take(this);
    if (isMoving) {
        moveEndedFrame_ = Time::frameCount();
        if (currX > minimumXSwipe && timer < kSwipeSeconds) isSkipped = true;
    }
    getTouch = false;
    isMoving = false;
    timer = 0;
    CheckCenterPoint();
}

void MoveablePanel::ReadWheel() {
    float y = Normalised(Input::mousePosition()).y;
    int step = (minY < y && y < maxY) ? StripFocus::WheelStep(nullptr) : 0;
    if (step == 0 || allPanel.empty()) return;
    StripFocus::Take(this);
    SelectTab(index + step);
}

void MoveablePanel::OnMove(MoveDirection direction) {
    if (int step = StripFocus::StepOf(direction)) {
        if (!getTouch) SelectTab(index + step);
    } else {
        StripFocus::Leave(this, GetComponent<RectTransform>(), direction);
    }
}

void MoveablePanel::OnSubmit() {
    if (allPanel.empty() || getTouch) return;
    if (RectTransform* tile = allPanel[size_t(index)].get())
        if (Button* b = tile->gameObject()->GetComponent<Button>()) b->Press();
}

void MoveablePanel::CheckCenterPoint() {
    if (allPanel.empty()) return;
    if (!isSkipped) {
        Vector3 centre = centerPoint ? centerPoint->position() : Vector3(0);
        float best = INFINITY;
        for (int j = 0; j < tileCount(); ++j) {
            RectTransform* rt = allPanel[size_t(j)].get();
            if (!rt) continue;
            float d = glm::length(rt->transform()->position() - centre);
            if (d < best) {
                best = d;
                index = j;
            }
        }
    } else if (!setup) {
        float signedX = Normalised(lastPos).x - currPos.x;
        // `Hold` leaves `index` alone, so the step counts from the tile chosen before the drag.
        // Pressed at 700 and last held at 500 gives -200: index 2 becomes 3.
        index = Clamped(index + (signedX < 0 ? 1 : -1));  // a swipe to the left shows the next tile
        setup = true;
    }
    onUpdateIndex.Invoke(index);
    SetContentX(Mathf::Lerp(ContentX(), allXPos[size_t(index)], kGlideRate * Time::deltaTime()));
}

void MoveablePanel::ScaleTiles() {
    if (!centerPoint || maxScaleDistance <= 0) return;
    float cx = centerPoint->position().x;
    for (const Ref<RectTransform>& tile : allPanel) {
        RectTransform* rt = tile.get();
        if (!rt) continue;
        float d = std::min(std::abs(cx - rt->transform()->position().x), maxScaleDistance);
        // With the default sizes a tile at the centre gets 0.9, one 175 units away 0.85, and one
        // at 350 or beyond 0.8.
        float s = sideSize + centerSize * (maxScaleDistance - d) / maxScaleDistance;
        rt->transform()->SetLocalScale(Vector3(s));
    }
}
