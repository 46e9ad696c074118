#pragma once
// The world's screen UI: the enabled canvases, the layout pass and pointer events. Each frame,
// after every component Update: layout groups whose inputs changed arrange their children, every
// rectangle is applied to its Transform, then pointer input is delivered (EventSystem.h).
#include <memory>
#include <vector>

#include "platform/Engine.h"

class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class LayoutGroup;
class EventSystem;

class UISystem : public EngineSubsystem {
public:
    UISystem();
    ~UISystem() override;
    /// The current world's UI (created on first use); null without a world.
    static UISystem* Get();
    /// Same, but never creates it.
    static UISystem* Find();

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void AddLayoutGroup(LayoutGroup* g);
    void RemoveLayoutGroup(LayoutGroup* g);
    /// Enabled canvases, in the order they were enabled.
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    /// Enabled graphics of active screen-space canvases in drawing order (last on top): canvases by
    /// sorting order (then enabling order), objects by hierarchy order within a canvas.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    /// The same into `out` (emptied first); asked every frame, it keeps its lists between frames.
    void GraphicsInDrawOrder(std::vector<Graphic*>& out) const;
    /// Runs the layout groups whose inputs changed and applies every rectangle now.
    void RunLayout();
    EventSystem& events() { return *events_; }

    void Update() override;
    void Shutdown() override;

private:
    struct DrawGroup {
        int order = 0;
        std::vector<Graphic*> graphics;
    };
    size_t NewGroup(int order) const;
    void Collect(GameObject* go, size_t into, bool isRoot) const;

    std::vector<Canvas*> canvases_;
    // Lists a frame rebuilds, kept so that it allocates nothing once they have grown.
    mutable std::vector<DrawGroup> drawGroups_;
    mutable std::vector<size_t> drawOrder_;
    mutable size_t drawGroupsUsed_ = 0;
    struct {
        std::vector<LayoutGroup*> groups;
        std::vector<Canvas*> canvases;
        std::vector<RectTransform*> rects;
    } layoutScratch_;
    std::vector<LayoutGroup*> layoutGroups_;
    std::unique_ptr<EventSystem> events_;
};
