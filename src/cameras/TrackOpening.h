#pragma once
// The short fly-over of a track before the countdown: the race camera leaves the grid, sweeps
// along the circuit from high above and comes back down behind the player; then (or when the
// player skips it) the chase camera takes over again and onEnd is raised once.
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"

class CameraController;

class TrackOpening : public Component {
public:
    float duration = 5;        // seconds of the fly-over
    float share = 0.45f;       // share of the circuit it sweeps
    float height = 28;         // metres above the route at the middle of the sweep
    float behind = 30;         // metres the camera trails the point it looks at
    UIEvent onEnd;

    float elapsed() const { return elapsed_; }
    bool finished() const { return finished_; }
    /// Ends the fly-over now (the skip control).
    void Finish();

    void Start() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("duration", &TrackOpening::duration), field("share", &TrackOpening::share),
                          field("height", &TrackOpening::height), field("behind", &TrackOpening::behind),
                          field("onEnd", &TrackOpening::onEnd)};
    }
    static constexpr auto methods() { return std::tuple{method("Finish", &TrackOpening::Finish)}; }

private:
    void Fly(float t);
    Ref<CameraController> chase_;
    // The chase rig's pose on the grid, given back at the end.
    Vector3 rigPosition_{0}, pivotPosition_{0};
    Quaternion rigRotation_{1, 0, 0, 0}, pivotRotation_{1, 0, 0, 0};
    float elapsed_ = 0;
    bool finished_ = false;
};
