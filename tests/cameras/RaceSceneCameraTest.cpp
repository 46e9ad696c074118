// The cameras and shadows of the shipped track scenes, run headless as a race starts.
#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "cameras/CameraController.h"
#include "cameras/CameraMapFollower.h"
#include "cameras/FollowOffset.h"
#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "race/SkipOpening.h"
#include "state/GameLayers.h"
#include "state/QualityData.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"
#include "state/TrackProperties.h"

namespace {

// Loads the track scene named by the test parameter and lets it start by itself, so the checks
// cover the scene's own set-up and not objects built by hand. Player finds the rider whom the
// camera should follow.
class RaceSceneCameraTest : public WorldTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // Holds the log for the length of SetUp only, so messages from the test bodies are not
        // captured by it.
        LogCapture quiet;
        // Set before the scene is loaded, so that it is already in force when the race manager
        // starts.
        StaticData::Instance()->isFreeRide = true;
        ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam()));
        // The riders do not exist right after loading, so race and its rider list can only be read
        // after these frames.
        Frames(2);  // the race manager spawns the riders and their shadows
        // The player skips the track's opening fly-over: the chase camera takes over.
        if (auto* skip = FindObjectOfType<SkipOpening>()) skip->Skip();
        race = MotocrossRaceManager::instance.get();
        ASSERT_NE(race, nullptr);
        ASSERT_FALSE(race->allUserInfo.empty());
    }
    void TearDown() override {
        SceneManager::ResetRegistry();
        Resources::Clear();
        RenderSettings::Reset();
        // The static pointers are cleared so that the next track does not start with the cameras
        // and managers of the last one.
        CameraController::instance = nullptr;
        QualityManager::instance = nullptr;
        QualityData::instance = nullptr;
        TrackProperties::instance = nullptr;
    }
    // The player is the rider with id 0. Empty entries are passed over, and null comes back if
    // there is no such rider, so callers check the result first.
    Transform* Player() const {
        for (const auto& r : race->allUserInfo)
            if (r && r->riderId == 0) return r->transform();
        return nullptr;
    }

    MotocrossRaceManager* race = nullptr;
};

TEST_P(RaceSceneCameraTest, TheChaseCameraFollowsThePlayersBikeFromItsPivot) {
    CameraController* chase = CameraController::instance.get();
    ASSERT_NE(chase, nullptr);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(chase->m_Target.get(), Player());
    EXPECT_EQ(chase->motocross.get(), Player()->GetComponent<MotocrossController>());
    ASSERT_TRUE(chase->pivot);
    // The rig's root follows the bike, and its first child is the pivot that carries the camera.
    // Reordering the children in the scene would break this.
    EXPECT_EQ(chase->pivot.get(), chase->transform()->GetChild(0));
    EXPECT_NE(chase->pivot->gameObject()->GetComponent<Camera>(), nullptr);
    Frames(120);
    // The root itself must reach the bike, as the camera's distance from it comes from the pivot.
    EXPECT_LT(Vec3::Distance(chase->transform()->position(), Player()->position()), 1.0f);
}

TEST_P(RaceSceneCameraTest, EveryRiderHasAShadowOverItAndTheMapCameraLooksDown) {
    auto* track = TrackProperties::instance.get();
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(track->shadowContainer);
    // The counts must match before the loop, which uses one index for both lists: shadow i belongs
    // to rider i.
    ASSERT_EQ(track->shadowContainer->childCount(), int(race->allUserInfo.size()));
    Frames(1);
    for (int i = 0; i < track->shadowContainer->childCount(); ++i) {
        SCOPED_TRACE(i);
        auto* follower = track->shadowContainer->GetChild(i)->gameObject()->GetComponent<FollowOffset>();
        ASSERT_NE(follower, nullptr);
        Transform* rider = race->allUserInfo[size_t(i)]->transform();
        EXPECT_EQ(follower->target.get(), rider);
        const Vector3 above = follower->transform()->position() - rider->position();
        EXPECT_GT(above.y, 1);
        // The sideways offsets are added as absolute values, so a shift in x cannot cancel one in
        // z.
        EXPECT_LT(std::abs(above.x) + std::abs(above.z), 0.1f);
    }
    auto* map = FindObjectOfType<CameraMapFollower>();
    ASSERT_NE(map, nullptr);
    EXPECT_LT(Vec3::Distance(map->transform()->forward(), Vec3::down), 1e-3f);
    // The map shows riders as marks: no bike, rider or ragdoll mesh is drawn into it.
    const uint32_t mask = uint32_t(map->GetComponent<Camera>()->cullingMask);
    for (int layer : {Layers::Bike, Layers::Rider, Layers::Ragdoll})
        EXPECT_EQ((mask >> layer) & 1u, 0u) << "layer " << layer;
}

TEST_P(RaceSceneCameraTest, TheLowestAndHighestLevelsReconfigureTheScene) {
    QualityManager* quality = QualityManager::Instance();
    auto* track = TrackProperties::instance.get();
    ASSERT_NE(track, nullptr);
    ASSERT_GE(track->cams.size(), 2u);  // chase and map cameras
    const auto& rows = quality->qualityData()->qualities;
    // Only the two ends are tried: with six rows, for example, levels 0 and 5.
    for (int level : {0, int(rows.size()) - 1}) {
        SCOPED_TRACE(level);
        quality->ForceUpdateQuality(level);
        // The level switches the container, so one flag shows or hides the shadows of all riders
        // together.
        EXPECT_EQ(track->shadowContainer->gameObject()->activeSelf(), rows[size_t(level)].useShadow);
        EXPECT_EQ(RenderSettings::fog, rows[size_t(level)].useFog);
        for (const auto& c : track->cams)
            EXPECT_FLOAT_EQ(c->farClipPlane, rows[size_t(level)].cameraDistance);
    }
}

// Each of the three tests above runs once for each track, twelve runs in all. A new track is
// covered by adding its scene name here.
INSTANTIATE_TEST_SUITE_P(Tracks, RaceSceneCameraTest,
                         ::testing::Values("TrackValley", "TrackDesert", "TrackForest", "TrackStadium"));

}  // namespace
