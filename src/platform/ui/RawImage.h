#pragma once
// A texture drawn in its rectangle as it is (a camera's render target, a downloaded picture).
#include "platform/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

class RawImage : public Graphic {
public:
    Asset<Texture> texture;
    Vector4 uvRect{0, 0, 1, 1};  // x, y, width, height in texture coordinates

    static constexpr auto fields() {
        return std::tuple_cat(Graphic::fields(), std::tuple{field("texture", &RawImage::texture),
                                                            field("uvRect", &RawImage::uvRect)});
    }
};
