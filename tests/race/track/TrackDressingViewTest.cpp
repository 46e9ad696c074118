// Every track scene drawn on software GL from a chase-camera pose at three places of the lap and
// from above, at the lowest, the default and the highest quality level. The dressing beside the
// road must show at the default and highest levels and less at the lowest; the drawing counts are logged
// for comparison (MX_RENDER_SHOTS=<folder> keeps the pictures).
#include <cstdio>
#include <filesystem>
#include <map>
#include <stb_image_write.h>

#include "platform/SceneManager.h"
#include "platform/render/RenderFixture.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/SkipOpening.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackLayout.h"
#include "state/GameLayers.h"
#include "state/QualityData.h"
#include "state/QualityManager.h"

namespace {
constexpr int kShotWidth = 960, kShotHeight = 540;
// Where the chase rig holds its camera behind the bike, and its downward tilt.
constexpr float kChaseBack = 5.6f, kChaseUp = 2.5f, kChasePitch = 11;

struct View {
    const char* name;
    float lapFraction;  // below 0: from above
};
constexpr View kViews[] = {
    {"finish", 0.98f}, {"lap15", 0.15f}, {"lap45", 0.45f}, {"lap75", 0.75f}, {"above", -1}};

class TrackDressingViewTest : public GameRenderFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void LoadTrack() {
        ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam()));
        engine->Frame(1 / 60.0f);
        if (auto* skip = engine->FindObjectOfType<SkipOpening>()) skip->Skip();
        if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->gameObject()->SetActive(false);
        for (int i = 0; i < 10; ++i) engine->Frame(1 / 60.0f);
        builder = engine->FindObjectOfType<TrackBuilder>();
        ASSERT_NE(builder, nullptr);
        ASSERT_NE(builder->layout(), nullptr);
        for (Camera* c : std::vector<Camera*>(Camera::allCameras())) c->SetEnabled(false);
        camera = AddCamera(Vec3::zero, Vec3::zero);
        camera->cullingMask &= ~(1 << Layers::Map);  // the riders' markers are the track map's
        // A picture larger than the test window: the camera draws into a texture of its own.
        view = Texture::CreateRenderTarget(kShotWidth, kShotHeight);
        camera->targetTexture = view;
    }

    void SetQuality(int level) {
        QualityManager* quality = QualityManager::Instance();
        ASSERT_NE(quality, nullptr);
        quality->ForceUpdateQuality(level);
        camera->farClipPlane = quality->qualityData()->qualities[size_t(quality->lastIndex)].cameraDistance;
    }

    void Aim(const View& v) {
        const TrackLayout& L = *builder->layout();
        if (v.lapFraction < 0) {
            const Vector3 middle = L.terrain.origin + L.terrain.size() * 0.5f;
            const float span = std::max(L.terrain.size().x, L.terrain.size().z);
            camera->transform()->SetPosition(middle + Vec3::up * (span * 0.95f));
            camera->transform()->SetEulerAngles(Vector3(90, 0, 0));
            camera->farClipPlane = span * 2;
            camera->renderFog = false;  // the fog would hide everything this far out
            return;
        }
        camera->renderFog = true;
        const RoadRow& r = L.CircuitRowAt(v.lapFraction * L.stats.lapLength);
        camera->transform()->SetPosition(r.centre - r.forward * kChaseBack + Vec3::up * (kChaseUp + 1));
        camera->transform()->SetRotation(Quat::LookRotation(r.forward, Vec3::up) *
                                         Quat::Euler(kChasePitch, 0, 0));
    }

    /// Pixels of the view whose colour changes by more than a small step when the dressing hides.
    int DressingPixels() {
        Transform* dressing = builder->world->transform()->Find("Dressing");
        if (!dressing) return 0;
        const std::vector<uint8_t> dressed = view->pixels;
        dressing->gameObject()->SetActive(false);
        engine->Frame(1 / 60.0f);
        EXPECT_TRUE(renderer->ReadTexture(*view));
        dressing->gameObject()->SetActive(true);
        int changed = 0;
        for (size_t i = 0; i + 3 < dressed.size() && i + 3 < view->pixels.size(); i += 4)
            changed += std::abs(dressed[i] - view->pixels[i]) + std::abs(dressed[i + 1] - view->pixels[i + 1]) +
                           std::abs(dressed[i + 2] - view->pixels[i + 2]) >
                       30;
        return changed;
    }

    void Shoot(const View& v, int level) {
        Aim(v);
        engine->Frame(1 / 60.0f);
        ASSERT_TRUE(renderer->ReadTexture(*view));
        const std::string name = std::string(GetParam()) + "-q" + std::to_string(level) + "-" + v.name + ".png";
        if (const char* keep = std::getenv("MX_RENDER_SHOTS"))
            stbi_write_png((std::string(keep) + "/" + name).c_str(), view->width, view->height, 4,
                           view->pixels.data(), view->width * 4);
        const RenderStats& s = renderer->stats();
        std::printf("%s quality %d %s: %d draws, %d triangles\n", GetParam(), level, v.name, s.drawCalls,
                    s.triangles);
    }

    TrackBuilder* builder = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Texture> view;
};
}  // namespace

TEST_P(TrackDressingViewTest, ChaseViewsAndTheViewFromAboveAtTheLowestDefaultAndHighestLevel) {
    LoadTrack();
    std::map<int, int> dressed;  // pixels the dressing covers in the chase views, by level
    for (int level : {0, 3, 5}) {
        SetQuality(level);
        for (const View& v : kViews) {
            Shoot(v, level);
            if (v.lapFraction >= 0) dressed[level] += DressingPixels();
        }
    }
    const int frame = kShotWidth * kShotHeight;
    EXPECT_GT(dressed[5], frame / 50) << "the dressing hardly shows at the highest level";
    EXPECT_GT(dressed[3], frame / 50) << "the dressing hardly shows at the default level";
    EXPECT_LT(dressed[0], dressed[5]) << "the lowest level drops nothing";
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, TrackDressingViewTest,
                         ::testing::Values("TrackValley", "TrackDesert", "TrackForest", "TrackStadium"));
