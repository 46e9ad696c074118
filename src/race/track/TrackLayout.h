#pragma once
// The geometry of a track, computed from its description without touching the scene: the circuit
// and lead-in curves (as Bezier knots), the road cross-sections every metre, the heightfield, the
// grid, the put-back points and the prop places. TrackBuilder turns it into scene objects.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Mathf.h"
#include "race/track/TrackDescription.h"

/// The tracks' own random numbers (splitmix64): the same seed gives the same track everywhere.
struct TrackRng {
    uint64_t state;
    explicit TrackRng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Value() { return float(Next() >> 40) / float(1ull << 24); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
};

/// One end point of a Bezier curve with its two control points (world positions).
struct TrackKnot {
    Vector3 position{0}, preceding{0}, following{0};
    bool keepExact = false;  // lead-in points on the circuit: bikes' copies must not jitter them
};

/// A cross-section of a road.
struct RoadRow {
    Vector3 centre{0};         // road surface on the centre line
    Vector3 forward{0, 0, 1};  // horizontal unit direction of travel
    Vector3 right{1, 0, 0};    // horizontal unit, to the right of travel
    float distance = 0;        // metres from the road's start (lap distance on the circuit)
    float halfWidth = 6;       // metres
    float crossSlope = 0;      // height gained per metre toward `right` (banking)
    float baseHeight = 0;      // elevation without jumps or banking: what the ground meets
    bool meshed = true;        // false where another road already covers this one

    Vector3 SurfaceAt(float lateral) const {
        return centre + right * lateral + Vec3::up * (crossSlope * lateral);
    }

    /// Metres below the base height the bank beside the road reaches, so no gap shows at the ground.
    static constexpr float kBankDepth = 0.9f;
    /// How far out the bank runs from a road edge at `edgeHeight`, metres.
    float BankReach(float edgeHeight) const {
        return std::max(0.5f, (edgeHeight - (baseHeight - kBankDepth)) * 0.6f);
    }
};

struct TrackPose {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
};

struct PropPlace {
    enum class Kind { Tree, HayBale, Banner };
    Kind kind = Kind::Tree;
    Vector3 position{0};  // on the ground
    float yaw = 0;        // degrees
    float scale = 1;
};

struct TerrainGrid {
    Vector3 origin{0};  // corner of the grid (min x, min z); y unused
    float cell = 2.5f;
    int columns = 0, rows = 0;
    std::vector<float> heights;  // row-major: rows along +z, each row along +x

    Vector3 size() const { return {cell * float(columns - 1), 0, cell * float(rows - 1)}; }
    /// Bilinear height at a world x, z (clamped to the grid).
    float HeightAt(float x, float z) const;
};

struct TrackStats {
    float lapLength = 0;  // metres along the circuit's centre line
    float roadArea = 0;   // square metres of road surface, lead-in included
    int jumps = 0;        // doubles and tabletops
    int whoops = 0;
    int berms = 0;
    float estimatedLapTime = 0;  // seconds at a 100 mph top speed with arcade grip
};

class TrackLayout {
public:
    /// Metres the route splines run above the road surface.
    static constexpr float kRouteLift = 0.5f;
    /// Metres the grid slots and put-back points stand above the road surface.
    static constexpr float kSlotLift = 0.05f;
    /// Metres beside a road's edge over which the ground rises from under the road to its own level.
    static constexpr float kRoadsideSlope = 2;

    explicit TrackLayout(const TrackDescription& description);

    /// Metres beyond a road edge (side +1 right, -1 left) where the ground has levelled off: past
    /// the bank, high on a berm's outside, so what stands there stands on flat ground.
    static float RoadsideClearance(const RoadRow& r, int side) {
        return std::max(kRoadsideSlope, r.BankReach(r.SurfaceAt(float(side) * r.halfWidth).y) + 0.5f);
    }

    const TrackDescription& description() const { return desc_; }
    std::vector<TrackKnot> circuitKnots;  // closed loop; knot 0 on the start/finish line
    std::vector<TrackKnot> leadInKnots;   // open; its last knots lie on the circuit
    std::vector<RoadRow> circuitRows;     // every metre; the last row joins the first
    std::vector<RoadRow> leadInRows;      // from behind the grid to the join
    size_t leadInStartRow = 0;            // the row where the lead-in spline begins, ahead of the grid
    std::vector<TrackPose> gridSlots;     // front row first, left to right
    std::vector<TrackPose> spawnPoints;
    TrackPose finishLine;
    std::vector<Vector2> hallStretches;  // (start, finish) lap distances
    TerrainGrid terrain;
    std::vector<PropPlace> props;
    TrackStats stats;

    /// Surface height of the circuit's centre line at a lap distance (wrapped).
    float CircuitHeightAt(float lapDistance) const;
    /// Distance from (x, z) to the nearest road edge (negative on a road), and that row.
    float EdgeDistance(float x, float z, const RoadRow** nearest = nullptr) const;
    /// The circuit row nearest to a lap distance.
    const RoadRow& CircuitRowAt(float lapDistance) const;
    /// The lead-in row a distance ahead of where its route starts (just ahead of the grid),
    /// clamped to the lead-in's end.
    const RoadRow& LeadInRowAt(float distance) const;

    /// Signed turn rate of the circuit at a row over a few metres (1/m): positive turning right.
    float Curvature(size_t row) const;
    /// Spline parameter of the circuit at a lap distance (wrapped).
    float CircuitParameterAt(float lapDistance) const;
    /// Height of the lead-in's road at a plan position on or near it.
    float LeadInSurfaceHeight(const Vector3& p) const;
    /// Evaluates Bezier knots like the spline package does (segment-uniform parameter).
    static Vector3 EvaluateKnots(const std::vector<TrackKnot>& knots, bool loop, float t);

private:
    void BuildCircuitCurve();
    void SampleCircuitRows();
    void ValidateFeatures();
    void ApplyProfile();
    void BuildCircuitKnots();
    void BuildLeadIn();
    void BuildGrid();
    void BuildSpawnPoints();
    void BuildHalls();
    void IndexRoads();
    void BuildTerrain();
    void PlaceProps();
    void ComputeStats();

    float BaseElevation(float s) const;
    float FeatureHeight(float s) const;
    float BankDegrees(float s, int& turnSign) const;
    const RoadRow* NearestRow(float x, float z, float radius, float& lateral) const;

    TrackDescription desc_;
    std::vector<TrackKnot> designKnots_;      // plan curve through the description's points
    std::vector<float> circuitT_, circuitS_;  // arc-length table of the circuit
    std::vector<int> bermSigns_;              // per feature: +1 right-hand turn, -1 left
    // Spatial index of every road row (circuit and lead-in) in square buckets.
    float bucketSize_ = 8;
    Vector2 bucketOrigin_{0};
    int bucketColumns_ = 0, bucketRows_ = 0;
    std::vector<std::vector<const RoadRow*>> buckets_;
};
