#pragma once
// The world's screen UI: the enabled canvases, the layout pass and pointer events. Each frame,
// after every component Update: layout groups whose inputs changed arrange their children, every
// rectangle is applied to its Transform, then pointer input is delivered (EventSystem.h).
#include <memory>
#include <vector>

#include "platform/Engine.h"

class Canvas;
class Graphic;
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
    /// Runs the layout groups whose inputs changed and applies every rectangle now.
    void RunLayout();
    EventSystem& events() { return *events_; }

    void Update() override;
    void Shutdown() override;

private:
    std::vector<Canvas*> canvases_;
    std::vector<LayoutGroup*> layoutGroups_;
    std::unique_ptr<EventSystem> events_;
};
