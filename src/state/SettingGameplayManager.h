#pragma once
// The tab strip of the menu's settings panel. While the panel is open the listener is silent;
// the panel's SetQuality (bound to its close) restores the effect volume and applies the quality.
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"
#include "platform/render/Texture.h"

class Image;
class Text;

class SettingGameplayManager : public Component {
public:
    Asset<Sprite> defaultButton;
    Asset<Sprite> selectedButton;
    Color defaultColorText = Color::white();
    Color selectedColorText{1, 0, 0, 1};
    std::vector<Ref<Text>> texts;
    std::vector<Ref<Image>> buttonImages;
    std::vector<UIEvent> buttonActions;
    int lastIndex = -1;

    /// A tab button: tapping the open tab again goes back to the first tab (the first stays).
    void OnClick(int index);
    void InvokeEvent(int index);
    void SetQuality();

    void OnEnable() override;
    /// Leaving the panel (another menu tab) applies it too, so the sound never stays off.
    void OnDisable() override { SetQuality(); }

    static constexpr auto fields() {
        using T = SettingGameplayManager;
        return std::tuple{field("defaultButton", &T::defaultButton),
                          field("selectedButton", &T::selectedButton),
                          field("defaultColorText", &T::defaultColorText),
                          field("selectedColorText", &T::selectedColorText),
                          field("texts", &T::texts),
                          field("buttonImages", &T::buttonImages),
                          field("buttonActions", &T::buttonActions),
                          field("lastIndex", &T::lastIndex)};
    }
    static constexpr auto methods() {
        using T = SettingGameplayManager;
        return std::tuple{method("OnClick", &T::OnClick), method("InvokeEvent", &T::InvokeEvent),
                          method("SetQuality", &T::SetQuality)};
    }
};
