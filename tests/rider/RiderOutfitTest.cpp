// Every rider on a real grid wears their own gear: the computer riders their outfits, the player
// the shared gear materials that the equipped look re-skins, and each bike its racing number.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "bike/BikeModel.h"
#include "helpers/TestWorld.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFixture.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "rider/RiderOutfit.h"
#include "state/QualityResources.h"

namespace {
/// Material path -> the material one rider's renderers draw for it (one per path per rider).
std::map<std::string, std::set<const Material*>> GearOf(const MotocrossUserInfo& rider) {
    std::map<std::string, std::set<const Material*>> out;
    for (MeshRenderer* r : rider.GetComponentsInChildren<MeshRenderer>(true))
        for (const Asset<Material>& m : r->materials)
            if (m.get()) out[m.path].insert(m.get());
    return out;
}

std::string TextureOf(const Material* m) {
    const Texture* t = m ? m->GetTexture("_MainTex") : nullptr;
    return t ? t->path : "";
}

class RiderOutfitTest : public WorldTest {
protected:
    ~RiderOutfitTest() override { Resources::Clear(); }

    MotocrossRaceManager* Grid() {
        PlayerPrefs::SetInt("opponents", 8);
        if (!SceneManager::LoadSceneNow("TrackValley")) return nullptr;
        Frames(3);
        return MotocrossRaceManager::instance.get();
    }
};

TEST_F(RiderOutfitTest, ComputerRidersWearTheirOwnMaterialsAndThePlayerTheEquippedOnes) {
    MotocrossRaceManager* m = Grid();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->allUserInfo.size(), 8u);
    const char* gear[] = {"Clothes/Clothe", "Helmets/Helmet", "Gloves/Glove",
                          "Bikes/Bike",     "Boots/Boot",     "Glasses/Glasess"};
    std::map<std::string, std::set<std::string>> texturesWorn;  // gear -> textures on the grid
    for (const auto& ref : m->allUserInfo) {
        MotocrossUserInfo* rider = ref.get();
        SCOPED_TRACE(rider->userName);
        auto worn = GearOf(*rider);
        for (const char* path : gear) {
            ASSERT_EQ(worn[path].size(), 1u) << path << ": one material per gear per rider";
            const Material* mat = *worn[path].begin();
            const bool shared = mat == QualityResources::LoadMaterial(path).get();
            EXPECT_EQ(shared, rider->riderId == 0) << path << ": only the player draws the shared gear";
            texturesWorn[path].insert(TextureOf(mat));
        }
        EXPECT_EQ(rider->GetComponent<RiderOutfit>() == nullptr, rider->riderId == 0);
    }
    // The suits and the bikes all differ across the eight riders.
    EXPECT_EQ(texturesWorn["Clothes/Clothe"].size(), 7u);  // two computer riders share a suit
    EXPECT_EQ(texturesWorn["Bikes/Bike"].size(), 7u);      // seven bikes in the catalogue
}

/// The mean colour of a gear material's picture times its tint: what a rider shows from afar.
Color MeanColour(const Material* m) {
    Texture* t = m ? m->GetTexture("_MainTex") : nullptr;
    if (!t || (!t->loaded && !t->LoadPixels()) || t->pixels.empty()) return m ? m->color : Color();
    double sum[3] = {0, 0, 0};
    for (size_t i = 0; i + 3 < t->pixels.size(); i += 4)
        for (int k = 0; k < 3; ++k) sum[k] += t->pixels[i + size_t(k)] / 255.0;
    const double n = double(t->pixels.size() / 4);
    return Color(float(sum[0] / n) * m->color.r, float(sum[1] / n) * m->color.g, float(sum[2] / n) * m->color.b);
}

TEST_F(RiderOutfitTest, RidersCanBeToldApartInThePackByTheirSuitAndBikeColours) {
    MotocrossRaceManager* m = Grid();
    ASSERT_NE(m, nullptr);
    struct Look {
        std::string name;
        Color suit, bike;
    };
    std::vector<Look> looks;
    for (const auto& ref : m->allUserInfo) {
        auto worn = GearOf(*ref);
        ASSERT_FALSE(worn["Clothes/Clothe"].empty());
        ASSERT_FALSE(worn["Bikes/Bike"].empty());
        looks.push_back({ref->userName, MeanColour(*worn["Clothes/Clothe"].begin()),
                         MeanColour(*worn["Bikes/Bike"].begin())});
    }
    auto apart = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j)
            EXPECT_GT(apart(looks[i].suit, looks[j].suit) + apart(looks[i].bike, looks[j].bike), 0.35f)
                << looks[i].name << " and " << looks[j].name << " look alike from afar";
}

TEST_F(RiderOutfitTest, EachBikeShowsItsRidersNumberAndCopiesKeepTheirOutfit) {
    MotocrossRaceManager* m = Grid();
    ASSERT_NE(m, nullptr);
    std::set<const Mesh*> numbers;
    for (const auto& ref : m->allUserInfo) {
        auto* model = ref->GetComponentInChildren<BikeModel>(true);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->plateNumber, ref->userNumber);
        int shown = 0;
        for (MeshFilter* f : ref->GetComponentsInChildren<MeshFilter>(false))
            if (f->mesh && (f->mesh->name == "BikeSideNumbers" || f->mesh->name == "BikeFrontNumber")) {
                numbers.insert(f->mesh.get());
                // Two triangles a figure: on both side plates, and once on the front plate.
                const size_t figures = std::to_string(ref->userNumber).size();
                const size_t faces = f->mesh->name == "BikeSideNumbers" ? 2 : 1;
                EXPECT_EQ(f->mesh->submeshes[0].size() / 3, 2 * figures * faces);
                ++shown;
            }
        EXPECT_EQ(shown, 2) << ref->userName;
    }
    EXPECT_EQ(numbers.size(), 2 * m->allUserInfo.size()) << "every rider has a number of their own";

    // A copy of a computer rider (the prepared respawn bike) wears the same outfit, not the player's.
    MotocrossUserInfo* ai = m->allUserInfo[1].get();
    GameObject* copy = Instantiate(ai->gameObject());
    Frames(1);
    auto original = GearOf(*ai), copied = GearOf(*copy->GetComponent<MotocrossUserInfo>());
    for (const auto& [path, mats] : original) {
        ASSERT_EQ(copied[path].size(), mats.size()) << path;
        EXPECT_EQ(TextureOf(*mats.begin()), TextureOf(*copied[path].begin())) << path;
    }
    EXPECT_NE(*copied["Clothes/Clothe"].begin(), QualityResources::LoadMaterial("Clothes/Clothe").get());
}

/// The grid from the side, to look at: eight bikes and riders in their own colours.
class RiderGridRenderTest : public GameRenderFixture {};

TEST_F(RiderGridRenderTest, TheGridSeenFromTheSideShowsEightDifferentRiders) {
    PlayerPrefs::SetInt("opponents", 8);
    ASSERT_TRUE(SceneManager::LoadSceneNow("TrackValley"));
    for (int i = 0; i < 30; ++i) engine->Frame(1 / 60.0f);
    MotocrossRaceManager* m = MotocrossRaceManager::instance.get();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->allUserInfo.size(), 8u);
    // Look across the grid from beside its middle.
    Vector3 centre(0), forward = m->allUserInfo[0]->transform()->forward();
    for (const auto& r : m->allUserInfo) centre += r->transform()->position() / 8.0f;
    Vector3 side = Vec3::Normalize(glm::cross(Vec3::up, forward));
    for (Camera* c : std::vector<Camera*>(Camera::allCameras())) c->gameObject()->SetActive(false);
    Camera* cam = AddCamera(centre + side * 10.0f + Vec3::up * 3.0f - forward * 1.0f, Vector3(0));
    cam->transform()->LookAt(centre + Vec3::up * 0.8f);
    cam->fieldOfView = 50;
    Render();
    std::string shot = data.File("grid.png");
    ASSERT_TRUE(renderer->SaveScreenshot(shot));
    if (const char* keep = std::getenv("MX_RENDER_SHOTS")) renderer->SaveScreenshot(std::string(keep) + "/grid.png");
    // Many different colours where the riders stand: count coarse colour bins in the middle band.
    std::set<int> bins;
    for (int y = height / 3; y < height * 2 / 3; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            bins.insert((p[0] / 64) * 16 + (p[1] / 64) * 4 + p[2] / 64);
        }
    EXPECT_GE(bins.size(), 14u);
}
}  // namespace
