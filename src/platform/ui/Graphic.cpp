/*
 * Works out a graphic's final colour, finds its rectangle and canvas, and adds a RectTransform
 * when one is missing.
 */
#include "platform/ui/Graphic.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::DrawColor() const {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    // Group fading multiplies in last: colour alpha 0.8, tint 0.5 and group 0.5 give 0.2.
    c.a *= CanvasGroup::GroupAlpha(gameObject());
    return c;
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}
