// The settings screen from its real template: selections, stored values, reset and the tabs.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "helpers/TestWorld.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTestHelpers.h"
#include "state/AudioVolumeSetup.h"
#include "state/QualityManager.h"
#include "state/SettingGameplay.h"
#include "state/SettingGameplayManager.h"
#include "state/StaticData.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"

namespace {
// Builds the settings panel inside a test world. Tests put their stored values in place before
// calling Open(), because the panel reads them as it becomes active; a value stored later would
// not show in its toggles and sliders.
class SettingsScreen : public WorldTest {
protected:
    // The ad override and the loaded templates are static, so they outlive the world of one test.
    // Clearing them here keeps a test that runs with ads switched off from changing what the next
    // one sees.
    ~SettingsScreen() override {
        AdSettings::SetRunOverride(std::nullopt);
        Resources::Clear();
    }
    SettingGameplay* Open(bool directUpdate = false) {
        // The state object has to be there before the panel wakes and reads it. If a test has
        // already asked for it, this call returns the same object and loads nothing again.
        StaticData::Instance();
        GameObject* canvas = uitest::MakeCanvas();
        GameObject* original = Resources::LoadTemplate("ui/SettingsBody");
        EXPECT_NE(original, nullptr);
        // The copy is made inactive so that directUpdate is set before any enable code runs.
        // SetActive(true) then starts the panel, and one frame lets work left for the next update
        // finish.
        GameObject* panel = Engine::Current()->InstantiateInactive(original, canvas->transform());
        auto* screen = panel->GetComponent<SettingGameplay>();
        screen->directUpdate = directUpdate;
        panel->SetActive(true);
        Frames(1);
        return screen;
    }
    // Gives the index of the toggle that is on when there is exactly one, and -1 when none is. A
    // comparison with a real index therefore also fails for a group that shows no choice.
    static int Chosen(const std::vector<Ref<Toggle>>& group) {
        int on = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->isOn) on = on < 0 ? int(i) : -2;
        return on;
    }
};
}  // namespace

TEST_F(SettingsScreen, OpeningStoresEveryChoiceAgainWithoutApplyingTheLevelAgain) {
    PlayerPrefs::SetInt("quality", 2);
    StaticData::Instance();
    // Level 2 is put in force first and the number 77 is then written over it directly. Opening
    // selects toggle 2 again, and because the level has not changed, 77 must still be there
    // afterwards.
    QualityManager::Instance()->ForceUpdateQuality(2);
    QualitySettings::SetQualityLevel(77);  // a re-applied level would overwrite this
    // With the profile removed, its presence after opening proves that a save took place while the
    // panel started.
    Files::Delete(StaticData::ProfilePath());
    SettingGameplay* screen = Open(true);
    EXPECT_EQ(PlayerPrefs::GetInt("quality", -1), 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 77);
    EXPECT_TRUE(Files::Exists(StaticData::ProfilePath()));  // the frame-rate choice saved it
    EXPECT_EQ(Chosen(screen->qualityToggles), 2);
    EXPECT_EQ(Chosen(screen->controllerToggles), 3);  // nothing stored: scheme 3
    EXPECT_EQ(Chosen(screen->FpsToggles), 2);
    // The frame-rate toggles are indices, not rates: index 2 stands for 60 frames per second.
    EXPECT_EQ(Time::targetFrameRate(), 60);

    // The chosen option is tinted, frame, icon and label; the others are white.
    Toggle& chosen = *screen->qualityToggles[2];
    // The tint is read by position in the hierarchy: the toggle's first child is the frame, whose
    // own children are the icon at 0 and the label at 1. Reordering them in the template breaks
    // these lookups.
    Transform* frame = chosen.transform()->GetChild(0);
    EXPECT_EQ(frame->gameObject()->GetComponent<Image>()->color, screen->selectedColor);
    EXPECT_EQ(frame->GetChild(0)->gameObject()->GetComponent<Image>()->color, screen->selectedColor);
    EXPECT_EQ(frame->GetChild(1)->gameObject()->GetComponent<Graphic>()->color, screen->selectedColor);
    Transform* other = screen->qualityToggles[0]->transform()->GetChild(0);
    EXPECT_EQ(other->gameObject()->GetComponent<Image>()->color, Color::white());
}

// Values are pulled to the closer end of their group: controller 9 becomes 3, quality -2 becomes
// 0, screen type 5 becomes 1 and frame rate 7 becomes 3.
TEST_F(SettingsScreen, AStoredChoiceOutsideItsGroupShowsAndStoresTheNearestOne) {
    PlayerPrefs::SetInt("controller", 9);
    PlayerPrefs::SetInt("quality", -2);
    PlayerPrefs::SetInt("screen_type", 5);
    StaticData::Instance();
    // The frame rate lives in the profile and not in PlayerPrefs, so it goes through the setter,
    // which needs the state object made first. The setter keeps the 7 as given; the screen
    // corrects it.
    StaticData::SetFps(7);
    LogCapture log;
    SettingGameplay* screen = Open();
    EXPECT_EQ(Chosen(screen->controllerToggles), 3);
    EXPECT_EQ(Chosen(screen->qualityToggles), 0);
    EXPECT_EQ(Chosen(screen->screenTypes), 1);
    EXPECT_EQ(Chosen(screen->FpsToggles), 3);
    // Reading the values back shows that the correction was stored as well as displayed.
    EXPECT_EQ(StaticData::Controller(), 3);
    EXPECT_EQ(StaticData::Quality(), 0);
    EXPECT_EQ(StaticData::ScreenType(), 1);
    EXPECT_EQ(StaticData::Fps(), 3);
    EXPECT_TRUE(log.Contains("control scheme 9 does not exist; using 3"));
    EXPECT_TRUE(log.Contains("frame rate entry 7 does not exist; using 3"));
}

TEST_F(SettingsScreen, ChoosingAnOptionStoresIt) {
    SettingGameplay* screen = Open();
    screen->controllerToggles[1]->SetIsOn(true);  // as a click does
    EXPECT_EQ(StaticData::Controller(), 1);
    EXPECT_EQ(Chosen(screen->controllerToggles), 1);
    screen->FpsToggles[0]->SetIsOn(true);
    EXPECT_EQ(StaticData::Fps(), 0);
    // Moving a slider stores its value at once, with no separate apply step.
    screen->engineVolume->SetValue(0.3f);
    EXPECT_FLOAT_EQ(StaticData::VolumeEngine(), 0.3f);
}

TEST_F(SettingsScreen, TheAdsRowShowsWhetherAdsRunAndAChoiceIsKeptAndOutranksTheCommandLine) {
    AdSettings::SetRunOverride(false);  // --ads off, nothing stored
    SettingGameplay* screen = Open();
    ASSERT_EQ(screen->adToggles.size(), 2u);
    // In this group index 0 is off and index 1 is on. With no stored choice, the row shows the
    // run's override.
    EXPECT_EQ(Chosen(screen->adToggles), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(AdSettings::kSwitchKey));  // opening stores no choice of its own

    screen->adToggles[1]->SetIsOn(true);  // ON, as a click does
    EXPECT_EQ(Chosen(screen->adToggles), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(AdSettings::kSwitchKey, -1), 1);
    // The override is still false here, so a true result can only come from the stored 1.
    EXPECT_TRUE(AdSettings::Enabled());    // the player's choice, not the switch of the run
    screen->adToggles[1]->SetIsOn(false);  // clicking the chosen option again keeps it
    EXPECT_EQ(Chosen(screen->adToggles), 1);
    screen->adToggles[0]->SetIsOn(true);
    // Choosing off stores a 0 and does not remove the key, so it remains a choice of the player's
    // own.
    EXPECT_EQ(PlayerPrefs::GetInt(AdSettings::kSwitchKey, -1), 0);
    EXPECT_FALSE(AdSettings::Enabled());

    // Reset leaves the ads alone.
    screen->ToDefault();
    // ToDefault() is called directly, which skips the question that ResetSetting() asks first.
    EXPECT_EQ(Chosen(screen->adToggles), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(AdSettings::kSwitchKey, -1), 0);
}

TEST_F(SettingsScreen, ResetKeepsTheScreenTypeAndThreeOfTheVolumes) {
    // The values that reset touches start away from their reset values, so a change is visible:
    // quality 1 to 3, controller 2 to 0, frame rate 0 to 2, interface volume 0.5 to 1. The others
    // must come back as written here.
    PlayerPrefs::SetInt("quality", 1);
    PlayerPrefs::SetInt("controller", 2);
    PlayerPrefs::SetInt("screen_type", 1);
    PlayerPrefs::SetFloat("VolumeEngine", 0.2f);
    PlayerPrefs::SetFloat("VolumeUI", 0.5f);
    PlayerPrefs::SetFloat("VolumeAudience", 0.3f);
    PlayerPrefs::SetFloat("VolumeEffect", 0.4f);
    StaticData::Instance();
    StaticData::SetFps(0);
    SettingGameplay* screen = Open();
    EXPECT_FLOAT_EQ(screen->uiVolume->value(), 0.5f);  // sliders show the stored volumes
    // The question needs a PopupManager with its template set before ResetSetting() runs. It sits
    // beside the panel, under the same canvas.
    GameObject* popups = GameObject::Create("Popups");
    popups->AddComponent<RectTransform>();
    popups->transform()->SetParent(screen->transform()->parent(), false);
    popups->AddComponent<PopupManager>()->popupTemplate = Resources::LoadTemplate("ui/Popup");
    screen->ResetSetting();  // asks first
    Popup* ask = PopupManager::instance->Topmost();
    ASSERT_NE(ask, nullptr);
    // Asking changes nothing; the values move when the sure button is pressed.
    EXPECT_EQ(StaticData::Quality(), 1);
    ask->sureButton->Press();
    EXPECT_EQ(StaticData::Quality(), 3);
    // Reset selects scheme 0, which is not what an empty store gives: there the screen shows
    // scheme 3.
    EXPECT_EQ(StaticData::Controller(), 0);
    EXPECT_EQ(StaticData::Fps(), 2);
    EXPECT_FLOAT_EQ(StaticData::VolumeUI(), 1);
    EXPECT_FLOAT_EQ(screen->uiVolume->value(), 1);
    EXPECT_EQ(StaticData::ScreenType(), 1);
    EXPECT_FLOAT_EQ(StaticData::VolumeEngine(), 0.2f);
    EXPECT_FLOAT_EQ(StaticData::VolumeAudience(), 0.3f);
    EXPECT_FLOAT_EQ(StaticData::VolumeEffect(), 0.4f);
}

TEST_F(SettingsScreen, TheOpenTabTappedAgainFallsBackToTheFirstWhichStays) {
    GameObject* go = GameObject::Create("Tabs");
    // The object stays inactive until the actions are sized and have listeners, because enabling
    // it already fires the first tab's action.
    go->SetActive(false);
    auto* tabs = go->AddComponent<SettingGameplayManager>();
    std::vector<int> shown;
    tabs->buttonActions.resize(3);
    for (int i = 0; i < 3; ++i)
        tabs->buttonActions[size_t(i)].AddListener([&shown, i] { shown.push_back(i); });
    go->SetActive(true);  // opening shows tab 1
    EXPECT_EQ(shown, (std::vector<int>{0}));
    // Indices count from zero, so tab 3 is OnClick(2). The calls 2, 2, 0 after opening add 2, then
    // 0, then nothing.
    tabs->OnClick(2);
    tabs->OnClick(2);  // tab 3 again: tab 1
    tabs->OnClick(0);  // tab 1 again: nothing
    EXPECT_EQ(shown, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(tabs->lastIndex, 0);
}

TEST_F(SettingsScreen, AnAudienceSourceIgnoresInterfaceVolumeChanges) {
    PlayerPrefs::SetFloat("VolumeAudience", 0.6f);
    GameObject* crowd = GameObject::Create("Crowd");
    crowd->SetActive(false);
    auto* source = crowd->AddComponent<AudioSource>();
    // The key is set before activation, since enabling looks up the stored volume under that key.
    crowd->AddComponent<AudioVolumeSetup>()->key = "VolumeAudience";
    crowd->SetActive(true);  // enabling applies the stored volume
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
    SettingGameplay* screen = Open();
    // The crowd was created before the panel opened, and the screen holds its setup in the list
    // through which slider changes reach sources.
    ASSERT_EQ(screen->audioSetups.size(), 1u);
    // A setup follows changes made under its own key, so the interface slider is stored but leaves
    // this source at 0.6.
    screen->uiVolume->SetValue(0.1f);
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
    EXPECT_FLOAT_EQ(StaticData::VolumeUI(), 0.1f);
    screen->audienceVolume->SetValue(0.2f);
    EXPECT_FLOAT_EQ(source->volume, 0.2f);
}

TEST_F(SettingsScreen, TheEffectSliderReachesTheListenerOnlyWhenThePanelApplies) {
    StaticData::Instance();  // made at start-up, where it applies the stored volume
    // Starting from full volume makes the silence below the work of the tabs component.
    AudioListener::SetVolume(1);
    GameObject* go = GameObject::Create("Tabs");
    auto* tabs = go->AddComponent<SettingGameplayManager>();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);  // silent while the panel is open
    SettingGameplay* screen = Open();
    screen->effectVolume->SetValue(0.35f);
    EXPECT_FLOAT_EQ(StaticData::VolumeEffect(), 0.35f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    // SetQuality() is the step that carries the stored 0.35 to the listener.
    tabs->SetQuality();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.35f);
    // The listener volume is static, so it is put back to full for later tests.
    AudioListener::SetVolume(1);
}

TEST_F(SettingsScreen, ASetupScalesItsSourcesOwnLevelByTheStoredVolume) {
    PlayerPrefs::SetFloat("VolumeEffect", 0.5f);
    GameObject* skid = GameObject::Create("Skid");
    skid->SetActive(false);
    // The source's own level is set before the setup wakes, so 0.2 becomes the base: 0.2 times the
    // stored 0.5 gives 0.1.
    skid->AddComponent<AudioSource>()->volume = 0.2f;  // quiet under the engine
    skid->AddComponent<AudioVolumeSetup>()->key = "VolumeEffect";
    skid->SetActive(true);
    EXPECT_FLOAT_EQ(skid->GetComponent<AudioSource>()->volume, 0.1f);
    // Scaling starts from the remembered 0.2, not from the current 0.1. A setup that multiplied
    // the current level would stay at 0.1 here.
    skid->GetComponent<AudioVolumeSetup>()->SetVolume(1, "VolumeEffect");
    EXPECT_FLOAT_EQ(skid->GetComponent<AudioSource>()->volume, 0.2f);
}

TEST_F(SettingsScreen, TheStoredEffectVolumeHoldsFromStartUp) {
    PlayerPrefs::SetFloat("VolumeEffect", 0.3f);
    AudioListener::SetVolume(1);
    // Creating the state object is enough to apply the volume; no settings panel is opened.
    ASSERT_NE(StaticData::Instance(), nullptr);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    AudioListener::SetVolume(1);
}
