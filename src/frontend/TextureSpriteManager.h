#pragma once
// Catalogue pictures by resource path ("Tracks/Icons/desert_storm_2", "Bikes/Icons/bike_red_comet").
// A missing path gives null (the resource store logs it once) and an empty one null without a
// word, so a menu shows an empty tile rather than failing.
#include <memory>
#include <string>

#include "platform/render/Texture.h"

struct TextureSpriteManager {
    static std::shared_ptr<Sprite> GetSprite(const std::string& path);
    static std::shared_ptr<Texture> GetTexture2D(const std::string& path);
    static std::shared_ptr<Texture> GetTexture(const std::string& path);
};
