// The ad gates of the career and free-ride panels, played as a player does: the watch-ad button
// clicked through the event system, the house video watched to its end or closed early, and the
// opened track still open after the game is started again. With ads off there is no gate.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "ads/HouseAdNetworks.h"
#include "frontend/CareerMenu.h"
#include "frontend/FreeRideMenu.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestHelpers.h"
#include "state/DataResources.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"
#include "ui/MoveablePanel.h"

namespace {
constexpr float kFrame = 1 / 60.0f;

struct Menu {
    const char* name;  // the panel template
    int gatedIndex;    // the tile of a track that needs an ad
    int gatedId;
};

class AdGates : public StateTest, public ::testing::WithParamInterface<Menu> {
protected:
    void SetUp() override {
        StateTest::SetUp();
        InstallHouseAds(true, false);
        Open();
    }
    void TearDown() override {
        AdServices::Uninstall();
        AdSettings::SetRunOverride(std::nullopt);
        Input::Reset();
        StateTest::TearDown();
    }
    /// The game state, its profile with the gated track open, and the panel centred on it.
    void Open() {
        StaticData* state = StaticData::Instance();
        StaticData::SetCareerProgress({100, 101, 102, 103, 110});
        StaticData::SetFreeRideProgress({0, 1, 3});
        (void)state;
        GameObject* canvas = uitest::MakeCanvas();
        panel = Instantiate(Resources::LoadTemplate(GetParam().name), canvas->transform());
        Run(0.2f);
        if (auto* career = panel->GetComponent<CareerMenu>()) {
            career->SpawnTracks();
            strip = career->moveablePanel.get();
        } else {
            strip = panel->GetComponent<FreeRideMenu>()->moveablePanel.get();
        }
        strip->SelectTab(GetParam().gatedIndex);
        Run(1);
    }
    /// The game closed and started again on the same data folder.
    void Restart() {
        engine.reset();
        PlayerPrefs::Reload();
        engine = std::make_unique<Engine>();
        Open();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) Frame();
    }
    void Frame() {
        engine->Frame(kFrame);
        Input::EndFrame();
    }
    void Click(GameObject* go) {
        uitest::ClickCentre(go, [this] { Frame(); });
    }
    GameObject* Child(const std::string& name) const { return panel->transform()->Find(name)->gameObject(); }
    bool Gated() const { return Child("WatchAd")->activeSelf() && !Child("Race")->activeSelf(); }
    GameObject* Video() const { return engine->FindByName("HouseVideo"); }

    GameObject* panel = nullptr;
    MoveablePanel* strip = nullptr;
};

TEST_P(AdGates, AWatchedVideoOpensTheTrackForGood) {
    ASSERT_TRUE(Gated());
    const int money = StaticData::Money();
    Click(Child("WatchAd"));
    if (!Video()) Click(Child("WatchAd"));  // nothing was requested before: the first press loads
    ASSERT_NE(Video(), nullptr);
    Run(3);
    EXPECT_TRUE(Gated());  // not before the end
    Run(2.5f);
    EXPECT_FALSE(Gated());
    EXPECT_EQ(PlayerPrefs::GetString(std::to_string(GetParam().gatedId)), std::to_string(GetParam().gatedId));
    BackStack::Back();  // Escape closes the finished video
    Run(0.5f);
    EXPECT_EQ(Video(), nullptr);
    EXPECT_EQ(StaticData::Money(), money);  // a track, not money

    Restart();
    EXPECT_FALSE(Gated());
    EXPECT_TRUE(Child("Race")->activeSelf());
}

TEST_P(AdGates, AVideoClosedEarlyLeavesTheTrackWaiting) {
    Click(Child("WatchAd"));
    if (!Video()) Click(Child("WatchAd"));
    ASSERT_NE(Video(), nullptr);
    Run(2);
    Click(Video()->transform()->Find("Close")->gameObject());
    Run(6);
    EXPECT_EQ(Video(), nullptr);
    EXPECT_TRUE(Gated());
    EXPECT_FALSE(PlayerPrefs::HasKey(std::to_string(GetParam().gatedId)));
}

TEST_P(AdGates, WithAdsOffTheTrackWaitsForNoAd) {
    AdSettings::SetRunOverride(false);  // --ads off
    strip->SelectTab(0);
    Run(1);
    strip->SelectTab(GetParam().gatedIndex);
    Run(1);
    EXPECT_FALSE(Child("WatchAd")->activeSelf());
    EXPECT_TRUE(Child("Race")->activeSelf());
    EXPECT_EQ(engine->FindByName("HouseAds"), nullptr);  // nothing was shown
}

INSTANTIATE_TEST_SUITE_P(Menus, AdGates,
                         ::testing::Values(Menu{"menus/Career", 3, 103}, Menu{"menus/FreeRide", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name).substr(6); });
}  // namespace
