#pragma once
// Builds a whole track when its scene loads (in Awake), from a track description file: the road
// (layer "Ground"), its banks and the terrain (layer "Terrain"), the boundary fences with their
// wall triggers (tag "Wall", layer "Wall"), halls, props and the trackside dressing (its colliders
// always, its looks only where a renderer draws them) under the "World" object, and the race
// objects: the closed circuit spline, the open lead-in spline, the grid slots, the put-back points,
// the finish flag ("Flag"), the back-to-route arrow ("Arrow"), the skid-mark object, the camera rig,
// the rider, shadow and marker containers and the TrackProperties holder.
//
// Other components of the scene may declare fields named like the outputs below
// (`allPositions`, `spawnPositions`, `startWaypoint`, `finalWaypoint`, `skidmarks`,
// `riderContainer`, `shadowContainer`, `signContainer`): the builder fills those left empty.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"

class BezierSpline;
class Box;
class GameObject;
class Transform;
class TrackLayout;
struct TrackObject;

class TrackBuilder : public Component {
public:
    /// Content path of the track description, e.g. "tracks/Valley.json".
    std::string description;

    // Filled by the build.
    Ref<BezierSpline> finalWaypoint;             // the circuit loop
    Ref<BezierSpline> startWaypoint;             // the lead-in from the grid onto the circuit
    std::vector<Ref<Transform>> allPositions;    // grid slots, first slot first
    std::vector<Ref<Transform>> spawnPositions;  // put-back points around the lap
    Ref<GameObject> world, flag, arrow, skidmarks, trackCamera;
    Ref<Transform> riderContainer, shadowContainer, signContainer;
    /// Covered stretches as route distances (start, finish) within a lap, for the chase camera.
    std::vector<Vector2> hallDistances;

    void Awake() override;
    /// The geometry of the last build (null before it).
    const TrackLayout* layout() const { return layout_.get(); }

    static constexpr auto fields() {
        return std::tuple{field("description", &TrackBuilder::description),
                          field("finalWaypoint", &TrackBuilder::finalWaypoint),
                          field("startWaypoint", &TrackBuilder::startWaypoint),
                          field("allPositions", &TrackBuilder::allPositions),
                          field("spawnPositions", &TrackBuilder::spawnPositions),
                          field("world", &TrackBuilder::world),
                          field("flag", &TrackBuilder::flag),
                          field("arrow", &TrackBuilder::arrow),
                          field("skidmarks", &TrackBuilder::skidmarks),
                          field("trackCamera", &TrackBuilder::trackCamera),
                          field("riderContainer", &TrackBuilder::riderContainer),
                          field("shadowContainer", &TrackBuilder::shadowContainer),
                          field("signContainer", &TrackBuilder::signContainer),
                          field("hallDistances", &TrackBuilder::hallDistances)};
    }

private:
    void BuildRoads(Transform* parent);
    void BuildTerrain(Transform* parent);
    void BuildFences(Transform* parent);
    void BuildHalls(Transform* parent);
    void BuildProps(Transform* parent);
    void BuildStartAndFinish(Transform* parent);
    void BuildDressing(Transform* parent);
    void BuildTrackObjects(Transform* parent);
    void BuildMeter(Transform* parent, const TrackObject& o);
    BezierSpline* BuildSpline(const std::string& name, bool loop, bool leadIn);
    void BuildRaceObjects();
    void ShareWithScene();

    std::shared_ptr<TrackLayout> layout_;
    std::vector<Ref<Box>> settling_;  // loose objects' returns, armed once they have settled
};
