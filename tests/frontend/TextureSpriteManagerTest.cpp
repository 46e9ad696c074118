/*
 * Loads pictures by catalogue path and checks that a missing or empty path gives null, and that
 * sprites come with the borders set for them.
 */
#include <gtest/gtest.h>

#include "frontend/TextureSpriteManager.h"
#include "platform/Resources.h"

TEST(TextureSpriteManagerTest, LoadsCataloguePicturesByPathAndGivesNullForMissingOnes) {
    auto sprite = TextureSpriteManager::GetSprite("Tracks/Icons/desert_storm_1");
    ASSERT_TRUE(sprite);
    EXPECT_GT(sprite->rect.z, 0);
    auto texture = TextureSpriteManager::GetTexture2D("Bikes/bike_red_comet");
    ASSERT_TRUE(texture);
    // Both calls must give the same texture object, not two equal ones.
    EXPECT_EQ(TextureSpriteManager::GetTexture("Bikes/bike_red_comet"), texture);
    EXPECT_FALSE(TextureSpriteManager::GetSprite("Tracks/Icons/no_such_track"));
    EXPECT_FALSE(TextureSpriteManager::GetSprite(""));
    EXPECT_FALSE(TextureSpriteManager::GetTexture2D(""));
}

TEST(TextureSpriteManagerTest, MenuSpritesCarryTheirNineSliceBorders) {
    auto panel = TextureSpriteManager::GetSprite("UI/Menu/popup_frame");
    ASSERT_TRUE(panel);
    // The last border differs from the others, so a mixed-up order would show.
    EXPECT_EQ(panel->border, Vector4(30, 30, 30, 44));
    auto plain = TextureSpriteManager::GetSprite("UI/Menu/background");
    ASSERT_TRUE(plain);
    // A picture without borders reads as all zeros.
    EXPECT_EQ(plain->border, Vector4(0));
}
