/*
 * Runs the background fade as one coroutine at a time. Both setters go through Change, which
 * settles the back image, clears the front, gives it the new sprite and restarts Fade. Fade raises
 * the front alpha to 1, then hands the sprite to the back.
 */
#include "ui/BackgroundChanger.h"

#include "platform/Time.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<BackgroundChanger>("BackgroundChanger");
constexpr float kEaseUntil = 0.95f;  // front alpha where the eased fade turns linear
}  // namespace

void BackgroundChanger::Start() {
    if (Image* back = backgorund1.get()) back->SetSprite(defaultSprite.ptr);
}

void BackgroundChanger::SetBackground(std::shared_ptr<Sprite> sprite) { Change(std::move(sprite), false); }

void BackgroundChanger::SetBackground2(std::shared_ptr<Sprite> sprite) { Change(std::move(sprite), true); }

void BackgroundChanger::Change(std::shared_ptr<Sprite> sprite, bool fadeBack) {
    // askedBefore_ lets a first request through even when its sprite is null, which would
    // otherwise equal the initial lastSprite.
    if (askedBefore_ && lastSprite == sprite) return;
    if (askedBefore_)
        if (Image* back = backgorund1.get()) back->SetSprite(lastSprite);
    askedBefore_ = true;
    lastSprite = sprite;
    if (CanvasGroup* front = backgroundCanvas.get()) front->alpha = 0;
    if (Image* front = backgorund2.get()) front->SetSprite(sprite);
    // Two running fades would both drive the same alpha.
    if (fade_) StopCoroutine(fade_);
    fading_ = true;
    fade_ = StartCoroutine(Fade(fadeBack));
}

Task BackgroundChanger::Fade(bool fadeBack) {
    CanvasGroup* front = backgroundCanvas.get();
    if (!front) {
        fading_ = false;
        co_return;
    }
    Ref<CanvasGroup> frontRef = front, backRef = backgroundCanvasBack;
    auto followBack = [&](float alpha) {
        if (CanvasGroup* back = backRef.get(); back && fadeBack) back->alpha = alpha;
    };
    followBack(1);
    // A timeChange of 0.5 gives k = 2, so a 0.02 s step covers 4% of the remaining gap.
    float k = timeChange > 0 ? 1 / timeChange : 1000;
    while (frontRef && frontRef->alpha < kEaseUntil) {
        co_await WaitForFixedUpdate();
        if (!frontRef) break;
        frontRef->alpha = Mathf::Lerp(frontRef->alpha, 1, k * Time::fixedDeltaTime());
        followBack(1 - frontRef->alpha);
    }
    // The eased part never quite reaches 1, so the last 0.05 is added at 1 per second.
    while (frontRef && frontRef->alpha < 1) {
        co_await WaitForFixedUpdate();
        if (!frontRef) break;
        frontRef->alpha = std::min(1.0f, frontRef->alpha + Time::fixedDeltaTime());
        followBack(1 - frontRef->alpha);
    }
    // The back takes the picture before the front clears, with no wait between, so the old one
    // never flashes.
    if (Image* back = backgorund1.get())
        if (Image* img = backgorund2.get()) back->SetSprite(img->sprite.ptr);
    if (frontRef) frontRef->alpha = 0;
    followBack(1);
    fading_ = false;
}
