/*
 * Tweens the target image from its present colour to the chosen entry, and on disable drops the
 * tween and restores entry 0. A missing image makes both calls do nothing.
 */
#include "ui/ColorChanger.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace {
const bool registered = RegisterComponent<ColorChanger>("ColorChanger");
constexpr float kFadeSeconds = 1;
}  // namespace

void ColorChanger::ChangeColor(int index) {
    Image* image = targetImaget.get();
    if (!image) return;
    if (index < 0 || size_t(index) >= colors.size()) {
        Log("colour " + std::to_string(index) + " does not exist (" + std::to_string(colors.size()) +
            " colours)");
        return;
    }
    // An earlier fade still running would compete for the same colour.
    Tween::Cancel(image->gameObject());
    Tween::ColorTo(image->gameObject(), colors[size_t(index)], kFadeSeconds)
        .SetFrom(image->color)
        .SetEase(Ease::EaseOutQuart);
}

void ColorChanger::OnDisable() {
    Image* image = targetImaget.get();
    if (!image) return;
    // Cancelled first, or a running fade could overwrite the rest colour.
    Tween::Cancel(image->gameObject());
    if (!colors.empty()) image->color = colors[0];
}
