// The track preview's banners over scripted networks: shown while the real preview panel is open,
// gone when it closes (also when it closes before the banner's delay), and a second preview after
// a hide shows the video network's banner without touching the destroyed banner view.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/ScriptedAds.h"
#include "frontend/PreviewTrack.h"
#include "frontend/TrackSelection.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/ui/UiTestHelpers.h"
#include "state/DataResources.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"

namespace {
class PreviewBanner : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        StaticData::Instance();
        TrackSelection::Store(DataResources::Instance()->freeRideTracks[0], 0);
        GameObject* canvas = uitest::MakeCanvas();
        preview = Instantiate(Resources::LoadTemplate("menus/PreviewTrack"), canvas->transform());
        preview->SetActive(false);
        Run(0.1f);
        ASSERT_NE(preview->GetComponent<PreviewTrack>(), nullptr);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1 / 60.0f) engine->Frame(1 / 60.0f);
    }
    int Calls(const std::string& call) const { return net.log->Count(call); }
    scripted::ScriptedAds net;
    GameObject* preview = nullptr;
};

TEST_F(PreviewBanner, TwoPreviewsInARowShowTheBannerWhileOpenAndNeverAskTheDestroyedView) {
    preview->SetActive(true);
    Run(0.5f);
    EXPECT_EQ(Calls("banner load"), 1);
    EXPECT_EQ(Calls("banner show"), 1);
    EXPECT_EQ(Calls("video banner show banner"), 1);
    preview->SetActive(false);
    EXPECT_TRUE(net.display->banner->destroyed());
    EXPECT_FALSE(net.video->IsBannerLoaded());

    net.log->calls.clear();
    preview->SetActive(true);  // the second preview
    Run(0.5f);
    EXPECT_EQ(Calls("banner load"), 0);
    EXPECT_EQ(Calls("banner show"), 0);
    EXPECT_EQ(Calls("video banner show banner"), 1);
    preview->SetActive(false);
    EXPECT_FALSE(net.video->IsBannerLoaded());
}

TEST_F(PreviewBanner, APreviewClosedBeforeTheBannersDelayLeavesNoBanner) {
    preview->SetActive(true);
    Run(1 / 60.0f);
    preview->SetActive(false);
    Run(0.5f);
    EXPECT_EQ(Calls("video banner show banner"), 0);
    EXPECT_FALSE(net.video->IsBannerLoaded());
}

TEST_F(PreviewBanner, SwitchingAdsOffInTheSettingsTakesTheBannersDownAtOnce) {
    preview->SetActive(true);
    Run(0.5f);
    ASSERT_TRUE(net.video->IsBannerLoaded());
    AdManager::SwitchAds(false);
    EXPECT_TRUE(net.display->banner->destroyed());
    EXPECT_FALSE(net.video->IsBannerLoaded());
    preview->SetActive(false);
    preview->SetActive(true);  // another preview with ads off: no banner
    Run(0.5f);
    EXPECT_FALSE(net.video->IsBannerLoaded());
    EXPECT_EQ(Calls("video banner show banner"), 1);
    AdManager::SwitchAds(true);
}
}  // namespace
