#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/Transform.h"
#include "routing/RoutePoint.h"

class MotocrossController;
class MotocrossWaypoint;

/// Follows a bike along its route every frame: progress on the current route and on the reference
/// loop, the look-ahead target the AI steers at, the switch from lead-in to circuit, laps, and
/// putting the bike back on the route when it has left the road, turned round or got stuck.
class MotocrossWaypointTracker : public Component {
public:
    Ref<MotocrossWaypoint> circuit;
    float lookAheadForTargetOffset = 5;     // metres from the progress point to the target at standstill
    float lookAheadForTargetFactor = 0.1f;  // extra metres per m/s of measured speed
    bool isMoved = false;                   // switched from the lead-in to the circuit
    bool isRacing = false;
    bool isOut = false;
    float timeChangeCircuit = 0.4f;  // share of the lead-in after which the circuit takes over
    float progress = 0;
    float progressDistance = 0;
    float realProgressDistance = 0;
    float totalDistance = 0;
    float realTotalDistance = 0;
    float multiplayer = 0.5f;  // share of the gap to the progress point added per frame
    float dot = 0;
    float limitLap = 0;
    float additionalLength = 0;
    int layerMask = -1;  // layers that count as road (bit mask)
    Vector3 direction{0};
    float minTimeToReset = 5;  // seconds off the road (or stuck) before a respawn
    float minimumDistanceBack = 15;
    float minimumDistanceRoad = 10;
    RoutePoint progressPoint;
    RoutePoint point;
    Ref<Transform> target;

    float realDot = 0;
    float steer = 0;
    int respawnCount = 0;  // times this tracker put its rider back on the route

    float Progress() const { return progressDistance; }
    void SetProgress(float v) { progressDistance = v; }
    float RealProgress() const { return realProgressDistance; }
    void SetRealProgress(float v) { realProgressDistance = v; }
    int LapMultiplier() const { return lapMultiplier; }
    void SetLapMultiplier(int v) { lapMultiplier = v; }
    bool UseLine() const { return useLine; }
    void SetUseLine(bool v) { useLine = v; }
    /// Real distance within the current lap.
    float RealProgressNormalized() const {
        return realProgressDistance - realTotalDistance * float(lapMultiplier);
    }

    /// What a backup bike takes over after a crash, copied whole by TakeRaceStateFrom.
    static constexpr auto raceState() {
        using T = MotocrossWaypointTracker;
        return std::tuple{&T::progressDistance, &T::useLine,           &T::isRacing, &T::realProgressDistance,
                          &T::totalDistance,    &T::realTotalDistance, &T::isMoved,  &T::lapMultiplier};
    }
    void TakeRaceStateFrom(const MotocrossWaypointTracker& other) { CopyMembers(*this, other, raceState()); }

    void Setup(float add, float timeChange, float distanceBack, bool racing);
    bool IsOutOfRoad() const;
    void Counting();
    void Respawn(Transform* rider);
    void RespawnFromWall();

    void Start() override;
    void Update() override;

    static constexpr auto fields() {
        using T = MotocrossWaypointTracker;
        return std::tuple{field("circuit", &T::circuit),
                          field("lookAheadForTargetOffset", &T::lookAheadForTargetOffset),
                          field("lookAheadForTargetFactor", &T::lookAheadForTargetFactor),
                          field("isMoved", &T::isMoved),
                          field("isRacing", &T::isRacing),
                          field("isOut", &T::isOut),
                          field("timeChangeCircuit", &T::timeChangeCircuit),
                          field("progress", &T::progress),
                          field("progressDistance", &T::progressDistance),
                          field("realProgressDistance", &T::realProgressDistance),
                          field("totalDistance", &T::totalDistance),
                          field("realTotalDistance", &T::realTotalDistance),
                          field("multiplayer", &T::multiplayer),
                          field("dot", &T::dot),
                          field("limitLap", &T::limitLap),
                          field("additionalLength", &T::additionalLength),
                          field("layerMask", &T::layerMask),
                          field("direction", &T::direction),
                          field("minTimeToReset", &T::minTimeToReset),
                          field("minimumDistanceBack", &T::minimumDistanceBack),
                          field("minimumDistanceRoad", &T::minimumDistanceRoad),
                          field("progressPoint", &T::progressPoint),
                          field("point", &T::point),
                          field("LapMultiplier", &T::lapMultiplier),
                          field("UseLine", &T::useLine),
                          field("target", &T::target)};
    }

private:
    void SwitchToCircuitWhenDue();
    void MoveTarget();
    void AdvanceProgress(float alignment);
    void UpdateSteerSuggestion();
    void CountLaps();
    void UpdateRoadState(float alignment, float dt);
    Vector3 FindGround(Vector3 start) const;
    /// The bike was put down at `place`: its movement is measured from there.
    void PutDownAt(const Vector3& place);
    // Race HUD's arrow back to the track; the HUD work fills these.
    void ShowArrowTrack(const Vector3& toward, float time);
    void DisableArrow();
    // The race manager's nearest put-back point, if there is a race.
    Transform* ClosestSpawnPosition(const Vector3& from) const;

    int lapMultiplier = 0;
    bool useLine = false;
    Ref<MotocrossController> controller;
    Vector3 lastPosition{0};
    float speed = 0;
    float timer = 0;
    bool justOut = false;
    float timerDot = 0;
};
