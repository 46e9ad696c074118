#pragma once
// A tab bar: the selected button grows to `maxLength` (width or height) and, with `useColor`,
// swaps to light text on a dark background; selecting a button raises its `buttonActions` entry.
// Clicking the selected button again does nothing. Tab 0 is selected 0.5 s after the bar is
// enabled (or first runs, with `useStart`).
#include <vector>

#include "platform/Component.h"
#include "platform/UIEvent.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class ButtonHelper : public Component {
public:
    float speed = 6;  // per second
    float maxLength = 505;
    bool scaleWidth = true;
    bool useColor = false;
    bool useStart = false;
    Color textDefColor = Color(0, 0, 0, 1);
    Color textSelectColor = Color::white();
    std::vector<UIEvent> buttonActions;
    std::vector<Ref<RectTransform>> buttons;
    std::vector<Ref<Text>> texts;
    std::vector<Ref<Image>> buttonImages;
    std::vector<float> minLengths;
    UIEvent onChangeMenu;
    int lastIndex = -1;

    void OnClick(int index);
    void Set() { OnClick(0); }

    void OnEnable() override;
    void Start() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("speed", &ButtonHelper::speed),
                          field("maxLength", &ButtonHelper::maxLength),
                          field("scaleWidth", &ButtonHelper::scaleWidth),
                          field("useColor", &ButtonHelper::useColor),
                          field("useStart", &ButtonHelper::useStart),
                          field("textDefColor", &ButtonHelper::textDefColor),
                          field("textSelectColor", &ButtonHelper::textSelectColor),
                          field("buttonActions", &ButtonHelper::buttonActions),
                          field("buttons", &ButtonHelper::buttons),
                          field("texts", &ButtonHelper::texts),
                          field("buttonImages", &ButtonHelper::buttonImages),
                          field("minLengths", &ButtonHelper::minLengths),
                          field("onChangeMenu", &ButtonHelper::onChangeMenu)};
    }
    static constexpr auto methods() {
        return std::tuple{method("OnClick", &ButtonHelper::OnClick), method("Set", &ButtonHelper::Set)};
    }

private:
    void SelectFirstSoon();
    void Animate(size_t i, float t);
};
