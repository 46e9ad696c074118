// Each track scene as a player sees it: from the chase camera with the pack around the player at
// three places of the lap, and the whole circuit from above, at the lowest and the highest quality
// level (1280 x 720, software GL). The pictures go to $MX_RENDER_SHOTS (else frontend-shots/);
// the draw calls and triangles of each view are printed.
#include <cstdio>
#include <map>

#include "bike/MotocrossController.h"
#include "cameras/CameraController.h"
#include "frontend/ScreenShots.h"
#include "platform/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/BezierSpline.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "race/SkipOpening.h"
#include "routing/MotocrossWaypoint.h"
#include "state/QualityData.h"
#include "state/QualityManager.h"

namespace {
constexpr const char* kTracks[] = {"TrackValley", "TrackDesert", "TrackForest", "TrackStadium"};
constexpr float kLapPlaces[] = {0.22f, 0.5f, 0.78f};

float Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class TrackLook : public ScreenShotTest {
protected:
    void TearDown() override {
        QualityManager::instance = nullptr;
        QualityData::instance = nullptr;
        ScreenShotTest::TearDown();
    }

    void Load(const char* track, int level) {
        race = nullptr;  // the last track's race goes with its scene
        Random::InitState(5);
        PlayerPrefs::SetInt("opponents", 8);
        ASSERT_TRUE(SceneManager::LoadSceneNow(track));
        QualityManager* q = QualityManager::Instance();
        ASSERT_NE(q, nullptr);
        q->ForceUpdateQuality(level);  // as the loader does, before the riders are spawned
        Frame();
        if (auto* skip = engine->FindObjectOfType<SkipOpening>()) skip->Skip();
        if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->gameObject()->SetActive(false);
        Settle(20);
        race = MotocrossRaceManager::instance.get();
        ASSERT_NE(race, nullptr);
        ASSERT_GE(race->allUserInfo.size(), 4u);
    }

    /// Frames at a quarter of the resolution: only the last one, drawn whole, is looked at.
    void Settle(int frames) {
        renderer->SetRenderScale(0.25f);
        for (int i = 0; i < frames; ++i) {
            // Every bike keeps the heading it was put down with, as one just put back does.
            if (race)
                for (const auto& info : race->allUserInfo)
                    if (info) info->t = 0;
            Frame();
        }
        renderer->SetRenderScale(1);
    }

    const BezierSpline* Circuit() const {
        auto* route = race->RecordOf(0)->GetComponent<MotocrossWaypoint>();
        return route ? route->circuitWaypoint.get() : nullptr;
    }

    /// The riders in a bunch along the circuit at `lap` (0..1), the player at the back.
    void PlacePack(float lap) {
        const BezierSpline* circuit = Circuit();
        ASSERT_NE(circuit, nullptr);
        const float step = 9 / circuit->Length();  // metres between rows
        int i = 0;
        for (const auto& info : race->allUserInfo) {
            if (!info) continue;
            const int k = info->riderId == 0 ? 0 : ++i;
            const float t = std::fmod(lap + step * float((k + 1) / 2), 1.0f);
            const Vector3 dir = Vec3::Normalize(circuit->GetPoint(std::fmod(t + step, 1.0f)) - circuit->GetPoint(t));
            const Vector3 side = Vec3::Normalize(Vec3::Cross(Vec3::up, dir)) * (k % 2 ? 1.8f : -1.8f);
            Transform* bike = info->transform();
            const Quaternion facing = Quat::LookRotation(Vector3(dir.x, 0, dir.z), Vec3::up);
            bike->SetPositionAndRotation(circuit->GetPoint(t) + (k ? side : Vec3::zero) + Vector3(0, 0.6f, 0),
                                         facing);
            info->rot = facing;  // the heading a bike waiting for the start keeps
            info->t = 0;
            if (auto* c = info->GetComponent<MotocrossController>()) {
                c->defaultRotationY = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;  // the chase camera's heading
                if (c->rb) c->rb->SetVelocity(Vec3::zero);
            }
        }
        // The chase rig starts behind the player instead of flying over from the grid.
        if (CameraController* rig = CameraController::instance.get()) {
            Transform* player = race->RecordOf(0)->transform();
            rig->transform()->SetPositionAndRotation(player->position(), player->rotation());
        }
        Settle(25);  // the bikes land and the chase camera settles behind the player
    }

    /// A camera high over the circuit's middle, looking across the whole lap.
    void ViewFromAbove() {
        const BezierSpline* circuit = Circuit();
        ASSERT_NE(circuit, nullptr);
        Bounds b{circuit->GetPoint(0), circuit->GetPoint(0)};
        for (int i = 1; i < 64; ++i) b.Encapsulate(circuit->GetPoint(float(i) / 64));
        if (Camera* chase = Camera::main()) chase->gameObject()->SetActive(false);
        const float reach = std::max(b.size().x, b.size().z);
        Camera* c = AddCamera(b.center() + Vector3(0, reach * 0.5f, -reach * 0.55f), {42, 0, 0});
        c->farClipPlane = reach * 3;
        Settle(2);
    }

    void ShotWithStats(const std::string& name) {
        Shot(name);
        std::printf("%s: %d draw calls, %d triangles\n", name.c_str(), renderer->stats().drawCalls,
                    renderer->stats().triangles);
    }

    MotocrossRaceManager* race = nullptr;
};
}  // namespace

TEST_F(TrackLook, EveryTrackHasASkyOfItsOwnAtEveryQualityLevel) {
    const int highest = 5;
    for (int level : {0, highest}) {
        std::map<std::string, Rgb> skies;
        for (const char* track : kTracks) {
            SCOPED_TRACE(std::string(track) + " at level " + std::to_string(level));
            Load(track, level);
            if (HasFatalFailure()) return;
            Rgb sky;
            for (size_t p = 0; p < std::size(kLapPlaces); ++p) {
                PlacePack(kLapPlaces[p]);
                if (HasFatalFailure()) return;
                ShotWithStats(std::string("look-") + track + "-q" + std::to_string(level) + "-lap" +
                              std::to_string(p + 1));
                const Rgb top = Mean(0.0f, 0.0f, 0.6f, 0.08f);  // left of the minimap
                sky = {sky.r + top.r / 3, sky.g + top.g / 3, sky.b + top.b / 3};
            }
            skies[track] = sky;
            ViewFromAbove();
            ShotWithStats(std::string("look-") + track + "-q" + std::to_string(level) + "-above");
            const Rgb ground = Mean(0.3f, 0.55f, 0.7f, 0.95f);
            EXPECT_GT(ground.r + ground.g + ground.b, 0.25f) << "the circuit is seen from above, not the void";
        }
        for (auto a = skies.begin(); a != skies.end(); ++a)
            for (auto b = std::next(a); b != skies.end(); ++b)
                EXPECT_GT(Distance(a->second, b->second), 0.12f)
                    << a->first << " and " << b->first << " have skies alike at level " << level;
    }
}

namespace {
class TrackSky : public WorldTest {
protected:
    ~TrackSky() override {
        RenderSettings::Reset();
        Resources::Clear();
    }
};
}  // namespace

TEST_F(TrackSky, EveryTrackSkyMeetsItsFogAtTheHorizon) {
    for (const char* track : kTracks) {
        SCOPED_TRACE(track);
        ASSERT_TRUE(SceneManager::LoadSceneNow(track));
        Frames(1);
        ASSERT_TRUE(RenderSettings::skybox) << "a sky picture of its own";
        Texture* sky = RenderSettings::skybox->GetTexture("_MainTex");
        ASSERT_NE(sky, nullptr);
        ASSERT_TRUE(sky->LoadPixels());
        // The bottom row is the horizon, where far terrain fades into the fog.
        Rgb horizon;
        for (int x = 0; x < sky->width; ++x) {
            const Color c = sky->GetPixel(x, sky->height - 1);
            horizon = {horizon.r + c.r / float(sky->width), horizon.g + c.g / float(sky->width),
                       horizon.b + c.b / float(sky->width)};
        }
        const Color fog = RenderSettings::fogColor;
        EXPECT_LT(Distance(horizon, {fog.r, fog.g, fog.b}), 0.03f)
            << "the fog colour differs from the sky at the horizon: far hills would stand out as a band";
        EXPECT_LT(Distance(horizon, {RenderSettings::skyHorizonColor.r, RenderSettings::skyHorizonColor.g,
                                     RenderSettings::skyHorizonColor.b}),
                  0.03f)
            << "the plain sky colours (drawn where the picture is off) match the picture";
    }
}
