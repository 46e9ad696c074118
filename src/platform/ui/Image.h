#pragma once
// A sprite drawn in its rectangle: whole (Simple), nine-sliced by the sprite's borders (Sliced),
// repeated (Tiled), or partly shown by fillAmount (Filled: bars, gauges, radial timers).
#include "platform/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
public:
    Asset<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the starting edge or corner.
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;

    float clampedFillAmount() const { return Mathf::Clamp01(fillAmount); }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite.Set(std::move(s), sprite.path); }

    static constexpr auto fields() {
        return std::tuple_cat(
            Graphic::fields(),
            std::tuple{field("sprite", &Image::sprite), field("type", &Image::type),
                       field("fillMethod", &Image::fillMethod), field("fillOrigin", &Image::fillOrigin),
                       field("fillAmount", &Image::fillAmount), field("fillClockwise", &Image::fillClockwise),
                       field("preserveAspect", &Image::preserveAspect)});
    }
};
