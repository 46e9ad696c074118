/*
 * Loads each picture that the data template names and checks that it exists, decodes and stays
 * within a size limit. The paths are first gathered into one list with a limit for each, so a
 * single loop can test them all and name the failing path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/render/Texture.h"
#include "state/DataResources.h"
#include "state/StateTestFixture.h"

namespace {
struct Picture {
    std::string path;
    int maxSide;  // pixels
};

// Every picture the shipped catalogue names: item textures and icons, track icons and
// sprites, trophy icons.
std::vector<Picture> PicturesNamedBy(const DataResources& d) {
    std::vector<Picture> out;
    const std::pair<const char*, const ItemContainer*> categories[] = {
        {"Clothes/", &d.clotheContainer}, {"Bikes/", &d.bikeContainer},  {"Helmets/", &d.helmetContainer},
        {"Gloves/", &d.gloveContainer},   {"Boots/", &d.bootsContainer}, {"Glasses/", &d.glassesContainer},
    };
    for (const auto& [folder, container] : categories)
        for (const ItemClass& item : container->items) {
            // Item textures are named without their folder, which is added here, while icon paths
            // are already complete.
            out.push_back({folder + item.pathItem, 128});
            out.push_back({item.pathIcon, 128});
        }
    for (const auto* tracks : {&d.freeTracks, &d.freeRideTracks})
        for (const TrackModel& t : *tracks) {
            out.push_back({t.trackIconPath, 128});
            out.push_back({t.trackSpritePath, 256});  // menu banners are wider than icons
        }
    for (const TrophyModel& t : d.trophies) out.push_back({t.iconPath, 128});
    return out;
}
}  // namespace

using ShippedCataloguePictures = StateTest;

TEST_F(ShippedCataloguePictures, EveryNamedPictureLoadsAndStaysSmall) {
    GameObject* root = Resources::LoadTemplate("Data");
    ASSERT_NE(root, nullptr);
    const auto* data = root->GetComponent<DataResources>();
    ASSERT_NE(data, nullptr);
    const std::vector<Picture> pictures = PicturesNamedBy(*data);
    // Guards against a nearly empty catalogue passing unnoticed: six categories of six items with
    // two pictures each already give 72.
    ASSERT_GT(pictures.size(), 60u);
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.path);
        ASSERT_FALSE(p.path.empty());
        auto texture = Resources::Load<Texture>(p.path);
        ASSERT_NE(texture, nullptr);
        // The sizes are checked after the pixels have loaded, and a failed load ends the test.
        ASSERT_TRUE(texture->LoadPixels());
        EXPECT_GT(texture->width, 0);
        EXPECT_LE(texture->width, p.maxSide);
        EXPECT_LE(texture->height, p.maxSide);
    }
}
