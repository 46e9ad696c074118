#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

/// Glides the garage's rider stand and its floor to one pose per shop category, so the helmet, the
/// boots or the whole bike come into view.
class GarageCameraMovement : public Component {
public:
    /// One pose: world position and Euler angles (degrees).
    struct PositionRider {
        Vector3 pos{0};
        Vector3 rot{0};
        static constexpr auto fields() {
            return std::tuple{field("pos", &PositionRider::pos), field("rot", &PositionRider::rot)};
        }
    };

    Ref<Transform> target;  // the rider stand
    Ref<Transform> floor;
    Vector3 startPos{0};  // the stand's pose when the garage opens
    Vector3 startRot{0};
    std::vector<PositionRider> positionRiders;  // per preset; at least seven
    std::vector<PositionRider> positionFloor;   // index-aligned with positionRiders
    int id = 0;                                 // the active preset

    static constexpr int kOpeningPreset = 6;
    static constexpr float kGlideRate = 5;  // per second

    void OnEnable() override;
    void Update() override;
    /// Chooses a preset; the glide starts on the next frame.
    void Set(int index);

    static constexpr auto fields() {
        using T = GarageCameraMovement;
        return std::tuple{field("target", &T::target),
                          field("floor", &T::floor),
                          field("startPos", &T::startPos),
                          field("startRot", &T::startRot),
                          field("positionRiders", &T::positionRiders),
                          field("positionFloor", &T::positionFloor),
                          field("id", &T::id)};
    }
    static constexpr auto methods() { return std::tuple{method("Set", &GarageCameraMovement::Set)}; }
};
