/*
 * Switches the settings panel between tabs: a click restyles buttons and labels by index, records
 * the tab and then fires its action.
 */
#include "state/SettingGameplayManager.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/AudioVolumeSetup.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<SettingGameplayManager>("SettingGameplayManager");
constexpr int kFirstTab = 0;
}  // namespace

void SettingGameplayManager::OnEnable() {
    AudioVolumeSetup::SetListenerVolume(0);  // silence while the panel is open
    // Without this reset, a panel closed on the first tab would make OnClick return early on
    // reopening, and the tab's action would not run.
    lastIndex = -1;
    OnClick(kFirstTab);
}

void SettingGameplayManager::OnClick(int index) {
    // With tab 2 open, a second click on 2 turns index into 0, so the first tab is shown and
    // invoked.
    if (index == lastIndex) {
        if (index == kFirstTab) return;
        index = kFirstTab;
    }
    for (size_t i = 0; i < buttonImages.size(); ++i)
        if (Image* image = buttonImages[i].get())
            image->sprite = int(i) == index ? selectedButton : defaultButton;
    for (size_t i = 0; i < texts.size(); ++i)
        if (Text* text = texts[i].get()) text->color = int(i) == index ? selectedColorText : defaultColorText;
    // Stored before the action runs, so a click made from inside it compares against the new tab.
    lastIndex = index;
    InvokeEvent(index);
}

void SettingGameplayManager::InvokeEvent(int index) {
    if (index >= 0 && index < int(buttonActions.size())) buttonActions[size_t(index)].Invoke();
}

void SettingGameplayManager::SetQuality() {
    AudioVolumeSetup::SetListenerVolume(StaticData::VolumeEffect());
    if (QualityManager* q = QualityManager::Instance()) q->SetQuality(StaticData::Quality());
}
