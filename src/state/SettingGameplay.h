#pragma once
// The settings screen: graphics quality, control scheme, frame rate, screen type, ads on or off
// and four volumes, each stored at once. In the menu it sits in the settings tab; in a race it is
// the pause panel, which also offers resume, restart and home.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"

class AudioVolumeSetup;
class Slider;
class Toggle;

class SettingGameplay : public Component {
public:
    static constexpr int kDefaultQuality = 3;
    static constexpr int kDefaultController = 0;
    static constexpr int kDefaultFps = 2;  // 60 per second
    static constexpr int kPanelFrameRate = 60;

    Ref<Slider> uiVolume;
    Ref<Slider> engineVolume;
    Ref<Slider> audienceVolume;
    Ref<Slider> effectVolume;
    Color selectedColor{1, 0.2f, 0.15f, 1};
    std::vector<Ref<Toggle>> qualityToggles;
    std::vector<Ref<Toggle>> screenTypes;
    std::vector<Ref<Toggle>> FpsToggles;
    std::vector<Ref<Toggle>> controllerToggles;
    std::vector<Ref<Toggle>> adToggles;  // off, on
    bool directUpdate = false;
    UIEvent onChangeScreen;
    std::function<void()> callback;
    std::vector<Ref<AudioVolumeSetup>> audioSetups;

    void SetQuality(int index);
    void SetController(int index);
    void SetFps(int index);
    void SetScreenType(int index);
    /// Ads off (0) or on (1), for good and at once (see AdManager::SwitchAds).
    void SetAds(int index);
    void OnVolumeChanged1(float val);  // engine
    void OnVolumeChanged2(float val);  // UI
    void OnVolumeChanged3(float val);  // audience
    void OnVolumeChanged4(float val);  // effect
    void SetVolume(float volume, const std::string& key);
    void UpdateQuality();
    void ResetSetting();
    void ToDefault();
    void SetCallback(std::function<void()> action) { callback = std::move(action); }
    void Resume();
    void Restart();
    void Home();

    /// The listener's master volume from the stored effect volume.
    static void ApplyListenerVolume();

    void Start() override;

    static constexpr auto fields() {
        using T = SettingGameplay;
        return std::tuple{field("uiVolume", &T::uiVolume),
                          field("engineVolume", &T::engineVolume),
                          field("audienceVolume", &T::audienceVolume),
                          field("effectVolume", &T::effectVolume),
                          field("selectedColor", &T::selectedColor),
                          field("qualityToggles", &T::qualityToggles),
                          field("screenTypes", &T::screenTypes),
                          field("FpsToggles", &T::FpsToggles),
                          field("controllerToggles", &T::controllerToggles),
                          field("adToggles", &T::adToggles),
                          field("directUpdate", &T::directUpdate),
                          field("onChangeScreen", &T::onChangeScreen)};
    }
    static constexpr auto methods() {
        using T = SettingGameplay;
        return std::tuple{method("SetQuality", &T::SetQuality),
                          method("SetController", &T::SetController),
                          method("SetFps", &T::SetFps),
                          method("SetScreenType", &T::SetScreenType),
                          method("SetAds", &T::SetAds),
                          method("OnVolumeChanged1", &T::OnVolumeChanged1),
                          method("OnVolumeChanged2", &T::OnVolumeChanged2),
                          method("OnVolumeChanged3", &T::OnVolumeChanged3),
                          method("OnVolumeChanged4", &T::OnVolumeChanged4),
                          method("UpdateQuality", &T::UpdateQuality),
                          method("ResetSetting", &T::ResetSetting),
                          method("ToDefault", &T::ToDefault),
                          method("Resume", &T::Resume),
                          method("Restart", &T::Restart),
                          method("Home", &T::Home)};
    }

private:
    /// Shows option `index` of a group as chosen; the nearest existing one when it is out of
    /// range. Returns the option shown (-1 for an empty group).
    int Select(std::vector<Ref<Toggle>>& group, int index, const char* what);
    void Tint(Toggle& toggle, const Color& color) const;
    void ListenToToggles(std::vector<Ref<Toggle>>& group, void (SettingGameplay::*choose)(int));
    void AttachSlider(Slider* slider, float stored, void (SettingGameplay::*handler)(float));
    void CollectAudioSetups();
    void ClosePanel();
    bool selecting_ = false;
};
