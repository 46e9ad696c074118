#pragma once
// A full-screen cover for scene changes: at effect factor 0 the screen is clear, at 1 it is
// covered by the picture (or the colour alone). In between the cover dissolves in blocks that
// sweep diagonally with some noise, so the change never looks like a plain fade. It always fills
// the whole screen, whatever its rectangle; put it on a canvas sorted above every other one.
// While the cover closes, the optional content group (a tip, a logo) fades in over the last
// stretch.
#include "platform/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

class ScreenTransition : public Graphic {
public:
    float effectFactor = 0;  // 0 clear .. 1 covered
    Asset<Sprite> sprite;    // drawn across the screen; none: the colour alone
    int columns = 32;        // blocks across; rows follow the screen's shape
    float softness = 0.25f;  // share of the factor over which one block fades in
    Ref<CanvasGroup> content;

    /// How covered the block at (u, v) of the screen (0..1 each) is at the current factor.
    float CoverAt(float u, float v) const;
    void LateUpdate() override;

    static constexpr auto fields() {
        return std::tuple_cat(Graphic::fields(),
                              std::tuple{field("effectFactor", &ScreenTransition::effectFactor),
                                         field("sprite", &ScreenTransition::sprite),
                                         field("columns", &ScreenTransition::columns),
                                         field("softness", &ScreenTransition::softness),
                                         field("content", &ScreenTransition::content)});
    }
};
