#pragma once
// A control that raises onClick when tapped (pressed and released over it), or on Enter while it
// holds the selection, while interactable. Every press is told to the world's PressFeedback
// components first (a scene's click sound).
#include "platform/UIEvent.h"
#include "platform/ui/Selectable.h"

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent onClick;

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override { Press(); }
    /// Clicks from code (keyboard shortcuts, tests), subject to interactable.
    void Press();

    static constexpr auto fields() {
        return std::tuple_cat(Selectable::fields(), std::tuple{field("onClick", &Button::onClick)});
    }
    static constexpr auto methods() { return std::tuple{method("Press", &Button::Press)}; }
};
