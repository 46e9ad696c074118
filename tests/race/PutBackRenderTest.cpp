// The moment after a crash at speed when the player's bike is put back on the route, drawn on
// software GL from the chase camera: whenever the fresh bike is in view its rider sits on it,
// after a first crash and after a second one (the copy of the copy).
#include <gtest/gtest.h>

#include <string>

#include "bike/MotocrossController.h"
#include "frontend/ScreenShots.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "race/KeyboardDriver.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "race/SkipOpening.h"
#include "state/StaticData.h"

namespace {
class PutBackRenderTest : public ScreenShotTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        StaticData::raceOverride = {};
        ScreenShotTest::TearDown();
    }
    /// A frame with the keyboard rider on the player's bike.
    void Ride() {
        keys.DrivePlayer(MotocrossRaceManager::instance.get());
        Frame();
    }
    /// Crashes the player's bike and rides on until the fresh one is out; null if none came.
    MotocrossController* CrashAndPutBack() {
        MotocrossController* crashed = PlayerBike();
        if (!crashed) return nullptr;
        crashed->SetupBody(true);
        for (int i = 0; i < 90; ++i) {
            Ride();
            if (MotocrossController* now = PlayerBike(); now && now != crashed) return now;
        }
        return nullptr;
    }
    /// The bike's place in the picture the chase camera takes: in front of it and inside the frame.
    bool InView(MotocrossController* bike) const {
        Camera* cam = Camera::main();
        if (!cam) return false;
        const Vector3 p = cam->WorldToScreenPoint(bike->transform()->position(), width, height);
        return p.z > 0 && p.x >= 0 && p.x <= float(width) && p.y >= 0 && p.y <= float(height);
    }
    /// The camera glides back from where the rider fell (a tenth of a second, as the chase camera
    /// closes a share of the gap each step); from then on the bike is in view with its rider on it.
    void ExpectRiderSeen(MotocrossController* fresh, const std::string& name) {
        for (int frame = 0; frame <= 30; frame += 3) {
            Shot(name + "-" + std::to_string(frame));
            ASSERT_NE(fresh->riderContainer.get(), nullptr);
            EXPECT_TRUE(fresh->riderContainer->gameObject()->activeInHierarchy())
                << name << " frame " << frame;
            const bool inView = InView(fresh);
            if (frame >= 6) {
                EXPECT_TRUE(inView) << name << ": the bike is in view " << frame << " frames after";
            }
            if (inView) {
                EXPECT_GT(RiderPixels(fresh), width * height / 400)
                    << name << ": the rider is seen " << frame << " frames after";
            }
            for (int i = 0; i < 3; ++i) Ride();
        }
    }
    KeyboardDriver keys;
    MotocrossController* PlayerBike() const {
        MotocrossRaceManager* race = MotocrossRaceManager::instance.get();
        MotocrossUserInfo* record = race ? race->RecordOf(0) : nullptr;
        return record ? record->GetComponent<MotocrossController>() : nullptr;
    }
    /// The rider's share of the picture: what changes when his shapes are switched off.
    int RiderPixels(MotocrossController* bike) {
        Transform* rider = bike->riderContainer.get();
        if (!rider) return 0;
        Render();
        const std::vector<uint8_t> with = pixels;
        rider->gameObject()->SetActive(false);
        Render();
        rider->gameObject()->SetActive(true);
        const std::vector<uint8_t> without = pixels;
        return ChangedPixels(with, without);
    }
};
}  // namespace

TEST_P(PutBackRenderTest, WheneverTheFreshBikeIsInViewItsRiderIsOnIt) {
    Random::InitState(7);
    PlayerPrefs::SetInt("opponents", 1);
    PlayerPrefs::SetInt("lap", 0);
    StaticData::Instance()->isFreeRide = true;
    StaticData::raceOverride.controller = 3;  // the keyboard scheme, ridden by the keyboard rider
    ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam()));
    Frame();
    if (auto* skip = engine->FindObjectOfType<SkipOpening>()) skip->Skip();
    for (int i = 0; i < 60 * 7; ++i) Frame();  // the countdown and the start
    const std::string track = GetParam();
    for (int crash = 1; crash <= 2; ++crash) {
        for (int i = 0; i < 60 * 4; ++i) Ride();  // up to speed
        ASSERT_GT(PlayerBike()->currentSpeed, 10) << "riding before crash " << crash;
        MotocrossController* fresh = CrashAndPutBack();
        ASSERT_NE(fresh, nullptr) << "the player was put back after crash " << crash;
        ExpectRiderSeen(fresh, track + "-putback" + std::to_string(crash));
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, PutBackRenderTest, ::testing::Values("TrackForest"));
