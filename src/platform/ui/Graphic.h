#pragma once
// Base of the drawn UI elements (images, texts). The renderer draws DrawColor(): the element's own
// colour, tinted by its selectable's state and faded by its canvas groups.
#include "platform/Component.h"
#include "platform/Mathf.h"

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    /// Takes part in pointer hit testing.
    bool raycastTarget = true;
    /// Run-time tint from a button or toggle state (pressed, disabled).
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    /// The nearest canvas above (or on) this object.
    Canvas* canvas() const;
    Color DrawColor() const;

    /// Gives the object a rectangle when the content file left it out.
    void Awake() override;

    static constexpr auto fields() {
        return std::tuple{field("color", &Graphic::color), field("raycastTarget", &Graphic::raycastTarget)};
    }
};
