#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

class MotocrossController;
class MotocrossWaypointTracker;

/// A stretch of the lap, in metres of real distance within the lap; both ends count.
struct CamDistance {
    float start = 0;
    float finish = 0;

    bool Contains(float progress) const { return start <= progress && progress <= finish; }

    static constexpr auto fields() {
        return std::tuple{field("start", &CamDistance::start), field("finish", &CamDistance::finish)};
    }
};

/// The race chase camera. The rig (this object) chases the player's bike position and heading;
/// its first child, the pivot that carries the camera, eases between a close, low offset at
/// standstill and a farther, higher one at top speed, lifts further while boosting and can use
/// closer offsets inside halls. Runs in physics steps so it moves in lockstep with the bike.
class CameraController : public Component {
public:
    Ref<Transform> m_Target;  // the player's bike, or the ragdoll's spine after a fall
    Ref<MotocrossController> motocross;
    Ref<Transform> pivot;  // the rig's first child
    Vector3 startPos{0, 2.5f, -5.6f};
    Vector3 finalPos{0, 3.5f, -6.8f};
    Vector3 startRot{11, 0, 0};  // degrees
    Vector3 finalRot{15, 0, 0};
    bool useHall = false;
    float prog = 0;  // metres within the lap, as last read from the tracker
    Ref<MotocrossWaypointTracker> info;
    Vector3 finalPosHall{0, 2.7f, -6.8f};
    Vector3 finalRotHall{20, 0, 0};
    std::vector<CamDistance> distances;
    float m_MoveSpeed = 13;  // share of the gap to the bike closed per second
    float m_TurnSpeed = 15;  // share of the heading gap closed per second
    Vector3 pos{0, 2.5f, -5.6f};
    Vector3 rot{11, 0, 0};
    Vector3 pos2{0, 3.5f, -6.8f};
    Vector3 rot2{15, 0, 0};
    Vector3 boostPos{0, 2, -5};
    Vector3 boostRot{2, 0, 0};
    float speedBoost = 2;  // units (position) and degrees (angles) per second the pivot may change

    static inline Ref<CameraController> instance;

    /// Points the race camera at `target`, creating a bare controller when the scene has none.
    static void SetTarget(Transform* target, MotocrossController* controller);

    /// One chase step of `dt` seconds; FixedUpdate calls it with the physics step.
    void Follow(float dt);

    void Awake() override;
    void FixedUpdate() override;

    static constexpr auto fields() {
        using T = CameraController;
        return std::tuple{field("m_Target", &T::m_Target),
                          field("motocross", &T::motocross),
                          field("pivot", &T::pivot),
                          field("startPos", &T::startPos),
                          field("finalPos", &T::finalPos),
                          field("startRot", &T::startRot),
                          field("finalRot", &T::finalRot),
                          field("useHall", &T::useHall),
                          field("prog", &T::prog),
                          field("info", &T::info),
                          field("finalPosHall", &T::finalPosHall),
                          field("finalRotHall", &T::finalRotHall),
                          field("distances", &T::distances),
                          field("m_MoveSpeed", &T::m_MoveSpeed),
                          field("m_TurnSpeed", &T::m_TurnSpeed),
                          field("boostPos", &T::boostPos),
                          field("boostRot", &T::boostRot),
                          field("speedBoost", &T::speedBoost)};
    }

private:
    bool FindMissingParts();
    void ChooseHallOffsets();
    void MovePivot(float speedFactor, bool boosting, float dt);

    // The pivot's angles as a plain vector: reading them back from its rotation could turn 0 into
    // 359.99 and send the pivot the long way round.
    Vector3 pivotAngles{0};
    Quaternion writtenRotation{0, 0, 0, 0};
};
