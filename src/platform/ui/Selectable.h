#pragma once
// Base of the controls (button, toggle, slider, input field): interactable state and the colour
// tint of the target graphic for normal, pressed and disabled. A control is interactable only
// when it and every canvas group above it allow it.
#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    static constexpr auto fields() {
        return std::tuple{field("normalColor", &ColorBlock::normalColor),
                          field("highlightedColor", &ColorBlock::highlightedColor),
                          field("pressedColor", &ColorBlock::pressedColor),
                          field("selectedColor", &ColorBlock::selectedColor),
                          field("disabledColor", &ColorBlock::disabledColor),
                          field("colorMultiplier", &ColorBlock::colorMultiplier)};
    }
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by the state colours
    ColorBlock colors;

    /// Own flag and the canvas groups above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    Color CurrentTint() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("interactable", &Selectable::interactable),
                          field("targetGraphic", &Selectable::targetGraphic),
                          field("colors", &Selectable::colors)};
    }

private:
    bool pressed_ = false;
};
