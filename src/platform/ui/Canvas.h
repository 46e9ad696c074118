#pragma once
// Root of a screen UI hierarchy. Screen-space canvases cover the screen (scaled by a CanvasScaler
// on the same object); canvases draw in sortingOrder, higher on top, and hit testing follows the
// same order.
#include "platform/Component.h"

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    /// A nested canvas with its own sortingOrder instead of its parent's.
    bool overrideSorting = false;

    /// No canvas above it in the hierarchy.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    /// Screen pixels per canvas unit (the CanvasScaler's factor, 1 without one).
    float scaleFactor() const;
    /// Order used for drawing and hit testing: its own when root or overriding, else its parent's.
    int effectiveSortingOrder() const;

    /// Runs the pending layout of every canvas now.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("renderMode", &Canvas::renderMode),
                          field("sortingOrder", &Canvas::sortingOrder),
                          field("overrideSorting", &Canvas::overrideSorting)};
    }
};
