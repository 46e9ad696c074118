#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

/// Slides the front fork's moving part with its wheel: the wheel's height in the fork (placed by the
/// bike each frame) picks a point between full extension and full compression, and the wheel moves
/// along z to stay on the raked fork. Runs after the frame updates, so it sees this frame's wheel.
class FrontSuspension : public Component {
public:
    Ref<Transform> target;                       // whose local height drives the fork
    Ref<Transform> frontSuspension;              // the moving part of the fork
    Ref<Transform> wheel;                        // moved along its local z with the compression
    Vector3 minPos{0}, maxPos{0};                // the moving part at full extension and at full compression
    float minPosTargetY = 0, maxPosTargetY = 0;  // target heights that map to minPos and maxPos
    float minPosWheelZ = 0, maxPosWheelZ = 0;    // wheel z at full compression and at full extension

    void LateUpdate() override;

    static constexpr auto fields() {
        using T = FrontSuspension;
        return std::tuple{field("target", &T::target),
                          field("frontSuspension", &T::frontSuspension),
                          field("wheel", &T::wheel),
                          field("minPos", &T::minPos),
                          field("maxPos", &T::maxPos),
                          field("minPosTargetY", &T::minPosTargetY),
                          field("maxPosTargetY", &T::maxPosTargetY),
                          field("minPosWheelZ", &T::minPosWheelZ),
                          field("maxPosWheelZ", &T::maxPosWheelZ)};
    }
};
