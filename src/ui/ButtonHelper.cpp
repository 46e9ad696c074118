/*
 * Drives a tab bar from one number, lastIndex. OnClick changes it and raises the events, while
 * Update eases every button towards the look that lastIndex implies, so the selection itself never
 * touches sizes or colours.
 */
#include "ui/ButtonHelper.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<ButtonHelper>("ButtonHelper");
constexpr float kFirstSelectDelay = 0.5f;  // seconds

template <class T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
}  // namespace

void ButtonHelper::SelectFirstSoon() {
    // With no tab selected, the delayed OnClick(0) passes the repeat check even if tab 0 was the
    // last one.
    lastIndex = -1;
    // Enabling again within the delay restarts the wait instead of queuing a second selection.
    CancelInvoke("Set");
    Invoke([this] { Set(); }, kFirstSelectDelay, "Set");
}

void ButtonHelper::OnEnable() {
    if (!useStart) SelectFirstSoon();
}

void ButtonHelper::Start() {
    if (useStart) SelectFirstSoon();
}

void ButtonHelper::OnClick(int index) {
    if (index == lastIndex) return;
    if (index < 0 || size_t(index) >= buttonActions.size()) {
        Log("tab " + std::to_string(index) + " does not exist (" + std::to_string(buttonActions.size()) +
            " tabs)");
        return;
    }
    // Raised before lastIndex changes, so handlers still see the previous tab.
    onChangeMenu.Invoke();
    lastIndex = index;
    buttonActions[size_t(index)].Invoke();
}

void ButtonHelper::Update() {
    float t = speed * Time::deltaTime();
    for (size_t i = 0; i < buttons.size(); ++i) Animate(i, t);
}

void ButtonHelper::Animate(size_t i, float t) {
    bool selected = int(i) == lastIndex;
    if (RectTransform* rt = buttons[i].get()) {
        // A button without a minLengths entry rests at maxLength and so does not shrink.
        float target = selected ? maxLength : (i < minLengths.size() ? minLengths[i] : maxLength);
        Vector2 size = rt->sizeDelta();
        int axis = scaleWidth ? 0 : 1;
        // At speed 6 and 60 frames per second t is 0.1, so a length of 105 heading for 505 becomes
        // 145.
        size[axis] = Mathf::Lerp(size[axis], target, t);
        rt->SetSizeDelta(size);
    }
    if (!useColor) return;
    if (Text* label = At(texts, i))
        label->color = Color::Lerp(label->color, selected ? textSelectColor : textDefColor, t);
    if (Image* back = At(buttonImages, i))
        back->color = Color::Lerp(back->color, selected ? textDefColor : textSelectColor, t);
}
