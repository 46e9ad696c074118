/*
 * Runs the settings panel. For a toggle group, Select repaints the options and returns the one
 * shown, then the Set method stores it and tells whatever must react at once. Volumes are stored
 * and then passed to the collected AudioVolumeSetup objects. Start shows the stored values first
 * and connects the listeners afterwards, so filling in the panel does not count as user input. The
 * pause actions do their work before closing the panel.
 */
#include "state/SettingGameplay.h"

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUIRaceManager.h"
#include "state/AudioVolumeSetup.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"
#include "ui/PopupManager.h"
#include "ui/ScreenTypeOverride.h"

namespace {
const bool registered = RegisterComponent<SettingGameplay>("SettingGameplay");

template <class T>
T* ChildComponent(Transform* parent, int index) {
    // A null parent or child gives null, so a toggle without an icon or label is simply tinted in
    // part.
    Transform* child = parent ? parent->GetChild(index) : nullptr;
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

// ---- option groups ------------------------------------------------------------------------

void SettingGameplay::Tint(Toggle& toggle, const Color& color) const {
    // Frame, icon and label: the toggle's first child, its first child and its second child.
    Transform* frame = toggle.transform()->GetChild(0);
    if (auto* image = ChildComponent<Image>(toggle.transform(), 0)) image->color = color;
    if (auto* icon = ChildComponent<Image>(frame, 0)) icon->color = color;
    if (auto* label = ChildComponent<Graphic>(frame, 1)) label->color = color;
}

// Clears the whole group before marking one entry, so a single option ends up on. An index past
// the end is moved to the nearest entry: 9 in a group of four shows and returns 3.
int SettingGameplay::Select(std::vector<Ref<Toggle>>& group, int index, const char* what) {
    if (group.empty()) return -1;
    const int chosen = StaticData::NearestEntry(index, int(group.size()), what);
    // While this is set, the listeners added by ListenToToggles ignore changes, so repainting
    // cannot call back into the Set methods.
    selecting_ = true;
    for (const auto& t : group)
        if (t) {
            t->SetIsOnWithoutNotify(false);
            Tint(*t, Color::white());
        }
    if (Toggle* t = group[size_t(chosen)].get()) {
        Tint(*t, selectedColor);
        t->SetIsOnWithoutNotify(true);
    }
    selecting_ = false;
    return chosen;
}

void SettingGameplay::SetQuality(int index) {
    const int shown = Select(qualityToggles, index, "quality level");
    // Stores the option actually shown, so panel and profile agree. An empty group returns -1, and
    // the requested index is then stored as given.
    StaticData::SetQuality(shown < 0 ? index : shown);
    // Without directUpdate the level is stored here but not applied; UpdateQuality applies it
    // later.
    if (directUpdate) UpdateQuality();
}

void SettingGameplay::SetController(int index) {
    const int shown = Select(controllerToggles, index, "control scheme");
    StaticData::SetController(shown < 0 ? index : shown);
}

void SettingGameplay::SetFps(int index) {
    const int shown = Select(FpsToggles, index, "frame rate entry");
    StaticData::SetFps(shown < 0 ? index : shown);  // saves the profile
}

void SettingGameplay::SetScreenType(int index) {
    const int shown = Select(screenTypes, index, "screen type");
    // Stored before the layout and the listeners are told, since SetScreen is given no index of
    // its own.
    StaticData::SetScreenType(shown < 0 ? index : shown);
    if (ScreenTypeOverride* layout = ScreenTypeOverride::instance.get()) layout->SetScreen();
    onChangeScreen.Invoke();
}

void SettingGameplay::SetAds(int index) {
    const int shown = Select(adToggles, index, "ads choice");
    // Entry 0 means off; any other index means on.
    AdManager::SwitchAds((shown < 0 ? index : shown) != 0);
}

void SettingGameplay::UpdateQuality() {
    // Reads the stored level, so it must follow StaticData::SetQuality; the manager skips a level
    // that is already in place.
    if (QualityManager* q = QualityManager::Instance()) q->SetQuality(StaticData::Quality());
}

// ---- volumes ------------------------------------------------------------------------------

void SettingGameplay::OnVolumeChanged1(float val) {
    StaticData::SetVolumeEngine(val);
    SetVolume(val, "VolumeEngine");
    // The bikes ease their engines toward their own volume every frame: they take it at once.
    if (MotocrossRaceManager* race = MotocrossRaceManager::instance.get()) race->SetEngineVolume(val);
}
void SettingGameplay::OnVolumeChanged2(float val) {
    StaticData::SetVolumeUI(val);
    SetVolume(val, "VolumeUI");
}
void SettingGameplay::OnVolumeChanged3(float val) {
    StaticData::SetVolumeAudience(val);
    SetVolume(val, "VolumeAudience");
}
void SettingGameplay::OnVolumeChanged4(float val) {
    // The listener follows only when the panel applies its settings (SetQuality).
    StaticData::SetVolumeEffect(val);
    SetVolume(val, "VolumeEffect");
}

// Every setup gets every change together with its key; empty references are skipped.
void SettingGameplay::SetVolume(float volume, const std::string& key) {
    for (const auto& setup : audioSetups)
        if (setup) setup->SetVolume(volume, key);
}

void SettingGameplay::ApplyListenerVolume() {
    AudioVolumeSetup::SetListenerVolume(StaticData::VolumeEffect());
}

// ---- first run ----------------------------------------------------------------------------

void SettingGameplay::ListenToToggles(std::vector<Ref<Toggle>>& group, void (SettingGameplay::*choose)(int)) {
    for (size_t i = 0; i < group.size(); ++i)
        if (Toggle* t = group[i].get()) {
            // The listener keeps a Ref and tests it before use, because the event can fire after
            // the panel is gone.
            Ref<SettingGameplay> self = this;
            const int index = int(i);
            // The new on/off value is ignored: clicking the option already chosen selects it again
            // instead of leaving the group with none on.
            t->onValueChanged.AddListener([self, choose, index](bool) {
                if (self && !self->selecting_) (self.get()->*choose)(index);
            });
        }
}

void SettingGameplay::AttachSlider(Slider* slider, float stored, void (SettingGameplay::*handler)(float)) {
    if (!slider) return;
    slider->SetValue(stored);  // before the handler: nothing is written
    Ref<SettingGameplay> self = this;
    slider->onValueChanged.AddListener([self, handler](float v) {
        if (self) (self.get()->*handler)(v);
    });
}

void SettingGameplay::CollectAudioSetups() {
    // Holds the setups found at this moment; one created later is not told about volume changes
    // until the list is collected again.
    audioSetups.clear();
    for (AudioVolumeSetup* setup : FindObjectsOfType<AudioVolumeSetup>()) audioSetups.emplace_back(setup);
}

void SettingGameplay::Start() {
    // These four calls also store what they show, so an out-of-range stored index is replaced by
    // the nearest option, and onChangeScreen fires once on opening.
    SetQuality(StaticData::Quality());
    SetController(StaticData::Controller());
    SetFps(StaticData::Fps());
    SetScreenType(StaticData::ScreenType());
    // Shown, not stored again: a run started with `--ads` must not change the stored choice.
    Select(adToggles, AdSettings::Enabled() ? 1 : 0, "ads choice");
    ListenToToggles(qualityToggles, &SettingGameplay::SetQuality);
    ListenToToggles(controllerToggles, &SettingGameplay::SetController);
    ListenToToggles(FpsToggles, &SettingGameplay::SetFps);
    ListenToToggles(screenTypes, &SettingGameplay::SetScreenType);
    ListenToToggles(adToggles, &SettingGameplay::SetAds);
    AttachSlider(engineVolume.get(), StaticData::VolumeEngine(), &SettingGameplay::OnVolumeChanged1);
    AttachSlider(uiVolume.get(), StaticData::VolumeUI(), &SettingGameplay::OnVolumeChanged2);
    AttachSlider(audienceVolume.get(), StaticData::VolumeAudience(), &SettingGameplay::OnVolumeChanged3);
    AttachSlider(effectVolume.get(), StaticData::VolumeEffect(), &SettingGameplay::OnVolumeChanged4);
    // Comes after SetFps above, so the open panel starts at its own rate; Resume calls
    // StaticData::SetFps() on the way out.
    Time::SetTargetFrameRate(kPanelFrameRate);
    CollectAudioSetups();
}

// ---- reset and the pause actions ----------------------------------------------------------

void SettingGameplay::ResetSetting() {
    // Nothing is reset here: ToDefault runs from the popup's button, by which time the panel may
    // be gone, hence the tested Ref.
    PopupManager* popups = PopupManager::instance.get();
    if (!popups) {
        Log("settings: no popup manager to confirm the reset; nothing was reset");
        return;
    }
    Ref<SettingGameplay> self = this;
    popups->Set("Are you sure want to reset the setting?", {[self] {
                    if (self) self->ToDefault();
                }},
                "Sure");
}

// Covers quality, controls, frame rate and UI volume; screen type, ads and the other three volumes
// stay as they are.
void SettingGameplay::ToDefault() {
    SetQuality(kDefaultQuality);
    SetController(kDefaultController);
    SetFps(kDefaultFps);
    if (uiVolume)
        uiVolume->SetValue(1);
    else
        OnVolumeChanged2(1);
}

void SettingGameplay::ClosePanel() {
    // The parent is the whole panel: the pause panel with its backdrop in a race, the page in the menu.
    Transform* parent = transform()->parent();
    ::Destroy(parent ? parent->gameObject() : gameObject());
}

void SettingGameplay::Resume() {
    // The callback runs while the panel still exists; ClosePanel comes last because it destroys
    // the object this component belongs to.
    if (callback) callback();
    StaticData::SetFps();
    if (MotocrossRaceManager* race = MotocrossRaceManager::instance.get()) race->SetSound();
    ClosePanel();
}

void SettingGameplay::Restart() {
    // Outside a race there is no HUD, and the call just closes the panel.
    if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->Restart();
    ClosePanel();
}

void SettingGameplay::Home() {
    if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->Home();
    ClosePanel();
}
