#pragma once
// Base of the controls (button, toggle, slider, input field): interactable state and the colour
// tint of the target graphic for normal, pressed, selected (keyboard focus) and disabled. A control
// is interactable only when it and every canvas group above it allow it. With the selection on a
// control, an arrow key moves it along the grid the controls form on screen, to an interactable
// control the pointer could reach (one covered by a popup's backdrop is not): Up and Down go to
// the next row, to the control in line with the current one if the row has one, else to the one
// nearest by the gap between their edges; Left and Right stay in the row and stop at its ends.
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

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IMoveHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by the state colours
    ColorBlock colors;

    /// Own flag and the canvas groups above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    Color CurrentTint() const;
    /// Holds the event system's selection.
    bool isSelected() const;
    void Select();
    /// The control the selection would move to, or null.
    Selectable* FindSelectable(MoveDirection direction) const;
    /// The same search from any rectangle, leaving out the controls under `skip` (e.g. a strip
    /// handing the selection on to the controls above and below it).
    static Selectable* FindFrom(const RectTransform* from, MoveDirection direction, const GameObject* skip);

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnMove(MoveDirection direction) override;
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
