#pragma once
// Cross-fades the menu background: the front image fades the new picture in over the back one
// (about `timeChange` seconds, stepped with the physics), then the back image takes the new picture
// and the front clears. Asking again for the picture last asked for does nothing, even mid-fade;
// another picture mid-fade starts over from a clear front.
#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

class BackgroundChanger : public Component {
public:
    float timeChange = 0.5f;  // seconds
    Asset<Sprite> defaultSprite;
    Ref<Image> backgorund1;                 // back: the current background
    Ref<Image> backgorund2;                 // front: the new one fading in
    Ref<CanvasGroup> backgroundCanvas;      // the front image's group
    Ref<CanvasGroup> backgroundCanvasBack;  // the back image's group
    std::shared_ptr<Sprite> lastSprite;

    void SetBackground(std::shared_ptr<Sprite> sprite);
    /// Same, but the back fades out as the front fades in.
    void SetBackground2(std::shared_ptr<Sprite> sprite);
    void ResetBackground() { SetBackground(defaultSprite.ptr); }
    bool fading() const { return fading_; }

    void Start() override;

    static constexpr auto fields() {
        return std::tuple{field("timeChange", &BackgroundChanger::timeChange),
                          field("defaultSprite", &BackgroundChanger::defaultSprite),
                          field("backgorund1", &BackgroundChanger::backgorund1),
                          field("backgorund2", &BackgroundChanger::backgorund2),
                          field("backgroundCanvas", &BackgroundChanger::backgroundCanvas),
                          field("backgroundCanvasBack", &BackgroundChanger::backgroundCanvasBack)};
    }
    static constexpr auto methods() {
        return std::tuple{method("ResetBackground", &BackgroundChanger::ResetBackground)};
    }

private:
    void Change(std::shared_ptr<Sprite> sprite, bool fadeBack);
    Task Fade(bool fadeBack);
    Coroutine fade_;
    bool askedBefore_ = false;
    bool fading_ = false;
};
