/*
 * Turns a track description into the road, ground, start grid, put-back points, props and figures
 * of a track. The constructor runs the stages once in a fixed order, each reading members that
 * earlier ones filled: the plan curve becomes rows of road cross-sections, the rows get heights
 * from the elevation keys and features, and the lead-in, grid, ground and props are then fitted to
 * them. Lap distances are measured in plan from the first row, which is also the finish line. The
 * road index keeps pointers into the two row lists, so neither list may change once it is built.
 * The random choices come from the description's seed.
 */
#include "race/track/TrackLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Random.h"

namespace {

// A target for the circuit and the lead-in curve: their length is divided into a whole number of
// rows, so the true step differs slightly. Circuit code recomputes it as lap length over row
// count.
constexpr float kRowSpacing = 1.0f;      // metres between road cross-sections
constexpr float kKnotSpacing = 20.0f;    // metres between circuit route points
// With route points 20 m apart this puts a sample about every 0.3 m.
constexpr int kSamplesPerSegment = 64;   // dense sampling for arc length
constexpr float kBlendDistance = 25.0f;  // ground eases from the road to the hills over this (m)
constexpr float kSlotRowSpacing = 5.0f;  // metres between grid rows
constexpr float kTopSpeed = 44.7f;       // 100 mph in m/s
constexpr float kLateralGrip = 9.0f;     // m/s^2 an arcade bike holds in a turn
constexpr float kAcceleration = 5.0f;    // m/s^2
constexpr float kBraking = 9.0f;         // m/s^2

// Eases from 0 to 1 with no slope at either end, so blended stretches join without a kink. Outside
// the edges the result stays at 0 or 1; a quarter of the way along it is 0.156.
float SmoothStep01(float edge0, float edge1, float x) {
    float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Drops the height so that distances and directions are taken in plan.
Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

/// Control points along the chord through both neighbours, each a third of its own chord: the
/// curve runs smoothly through the knots at an even pace.
void ConstructHandles(std::vector<TrackKnot>& knots, bool loop) {
    // On an open curve the end knots stand in for their own missing neighbour, so the tangent
    // points straight along the one chord they have.
    int n = int(knots.size());
    for (int i = 0; i < n; ++i) {
        Vector3 p = knots[size_t(i)].position;
        bool hasPrev = loop || i > 0, hasNext = loop || i < n - 1;
        Vector3 prev = hasPrev ? knots[size_t((i - 1 + n) % n)].position : p;
        Vector3 next = hasNext ? knots[size_t((i + 1) % n)].position : p;
        Vector3 dir = Vec3::Normalize(next - prev);
        float before = Vec3::Distance(p, prev) / 3, after = Vec3::Distance(p, next) / 3;
        // The missing side has a chord of zero length; it borrows the other side's handle length.
        if (!hasPrev) before = after;
        if (!hasNext) after = before;
        knots[size_t(i)].preceding = p - dir * before;
        knots[size_t(i)].following = p + dir * after;
    }
}

// Points into the caller's knot list, so it is valid only while that list is unchanged.
struct SegmentRef {
    const TrackKnot* a;
    const TrackKnot* b;
    float u;
};

// Finds the segment holding a curve parameter and the position u within it. The parameter is
// uniform by segment, not by distance. Returns false only for an empty list.
bool Locate(const std::vector<TrackKnot>& knots, bool loop, float t, SegmentRef& s) {
    int n = int(knots.size());
    if (n == 0) return false;
    int segments = loop ? n : n - 1;
    if (segments == 0) {
        // An open curve with a single knot has no segment; using the knot for both ends makes the
        // curve stand still there.
        s = {&knots[0], &knots[0], 0};
        return true;
    }
    if (loop) {
        // A loop wraps, so -0.25 becomes 0.75 and 1 becomes 0. A tiny negative value can round up
        // to exactly 1, which the next line catches.
        t -= std::floor(t);
        if (t >= 1) t = 0;
    } else {
        t = Mathf::Clamp01(t);
    }
    float scaled = t * float(segments);
    // At the end of an open curve the floor gives one segment too many. With 8 knots, t = 1 scales
    // to 7 and is held at segment 6 with u = 1.
    int k = std::min(int(std::floor(scaled)), segments - 1);
    s = {&knots[size_t(k)], &knots[size_t((k + 1) % n)], scaled - float(k)};
    return true;
}

// Derivative by the whole-curve parameter, hence the factor for the number of segments. An empty
// list gives the forward axis.
Vector3 Derivative(const std::vector<TrackKnot>& knots, bool loop, float t) {
    SegmentRef s;
    if (!Locate(knots, loop, t, s)) return Vec3::forward;
    float u = s.u, v = 1 - u;
    int segments = loop ? int(knots.size()) : int(knots.size()) - 1;
    return (3 * v * v * (s.a->following - s.a->position) + 6 * v * u * (s.b->preceding - s.a->following) +
            3 * u * u * (s.b->position - s.b->preceding)) *
           float(std::max(segments, 1));
}

/// Arc-length table of a curve: parameter and distance at dense samples.
struct ArcTable {
    // Both lists have the same size, never decrease and need at least two entries, since each
    // lookup interpolates between a pair.
    std::vector<float> t, s;
    float length() const { return s.back(); }
    float ParameterAt(float distance) const {
        distance = Mathf::Clamp(distance, 0.0f, length());
        // Finds the first sample past the distance, then keeps the index between 1 and the last so
        // that a previous sample exists. With distances 0, 10, 20 and a query of 15, i is 2 and f
        // is 0.5.
        size_t i = size_t(std::upper_bound(s.begin(), s.end(), distance) - s.begin());
        i = std::clamp<size_t>(i, 1, s.size() - 1);
        // Samples that coincide give a span of zero; the earlier one is then used rather than
        // dividing by it.
        float span = s[i] - s[i - 1];
        float f = span > 0 ? (distance - s[i - 1]) / span : 0;
        return t[i - 1] + (t[i] - t[i - 1]) * f;
    }
    float DistanceAt(float param) const {
        size_t i = size_t(std::upper_bound(t.begin(), t.end(), param) - t.begin());
        i = std::clamp<size_t>(i, 1, t.size() - 1);
        float span = t[i] - t[i - 1];
        float f = span > 0 ? (param - t[i - 1]) / span : 0;
        // The parameter was not clamped on entry, so the fraction is clamped here to hold results
        // between 0 and the full length.
        return s[i - 1] + (s[i] - s[i - 1]) * Mathf::Clamp01(f);
    }
};

// Samples the curve evenly in its parameter and adds up the chords. With planOnly, climbs do not
// lengthen the result, so distances agree with rows laid out in plan.
ArcTable MeasureCurve(const std::vector<TrackKnot>& knots, bool loop, bool planOnly) {
    ArcTable table;
    int segments = loop ? int(knots.size()) : int(knots.size()) - 1;
    int samples = std::max(segments, 1) * kSamplesPerSegment;
    Vector3 previous = TrackLayout::EvaluateKnots(knots, loop, 0);
    if (planOnly) previous = Flat(previous);
    table.t.push_back(0);
    table.s.push_back(0);
    for (int i = 1; i <= samples; ++i) {
        float t = float(i) / float(samples);
        // The closing sample of a loop is its first point again.
        Vector3 p = TrackLayout::EvaluateKnots(knots, loop, loop && i == samples ? 0.0f : t);
        if (planOnly) p = Flat(p);
        table.t.push_back(t);
        table.s.push_back(table.s.back() + Vec3::Distance(previous, p));
        previous = p;
    }
    return table;
}

/// Rows every metre along a curve's plan; heights are filled in later.
std::vector<RoadRow> SampleRows(const std::vector<TrackKnot>& knots, bool loop, const ArcTable& table,
                                float halfWidth) {
    std::vector<RoadRow> rows;
    float length = table.length();
    // Rounding to a whole number of rows lets them divide the length evenly: 100.4 m gives 100
    // steps of 1.004 m.
    int count = std::max(2, int(std::lround(length / kRowSpacing)));
    float step = length / float(count);
    // A loop leaves out the closing row, which would repeat the first; an open curve keeps its end
    // row.
    int last = loop ? count - 1 : count;
    for (int i = 0; i <= last; ++i) {
        float t = table.ParameterAt(float(i) * step);
        RoadRow row;
        row.distance = float(i) * step;
        row.centre = Flat(TrackLayout::EvaluateKnots(knots, loop, t));
        Vector3 fwd = Vec3::Normalize(Flat(Derivative(knots, loop, t)));
        // Coinciding control points can leave no direction; a fixed one keeps the row's axes
        // usable.
        if (Vec3::SqrMagnitude(fwd) == 0) fwd = Vec3::forward;
        row.forward = fwd;
        // The heading turned a quarter in plan: a road toward +z has its right side toward +x.
        row.right = Vector3(fwd.z, 0, -fwd.x);
        row.halfWidth = halfWidth;
        rows.push_back(row);
    }
    return rows;
}

// Jumps are smooth crests: at arcade speeds a bike leaves any crest at close to its steepest
// slope and flies 30 m or more, so faces stay moderate and landings long and gentle.
constexpr float kFaceDegrees = 10;         // steepest take-off face
// At this angle a 1 m crest needs about 18 m of landing, twice the 8.9 m of its 10 degree face.
constexpr float kJumpLandingDegrees = 5;   // steepest landing after a jump
constexpr float kTableLandingDegrees = 8;  // steepest landing off a tabletop

/// Length of a half-cosine ramp of height h whose steepest slope is `degrees`.
float RampLength(float h, float degrees) { return Mathf::PI * h / (2 * std::tan(degrees * Mathf::Deg2Rad)); }

// Half a cosine wave from 0 to h, level at both ends and steepest in the middle at PI * h / (2 *
// length), the slope that RampLength solves for.
float Rise(float h, float x, float length) {
    return h * 0.5f * (1 - std::cos(Mathf::PI * Mathf::Clamp01(x / length)));
}

// Height of a feature x metres after its start. Jumps, tabletops and whoops begin and end at zero
// so that they meet the plain road; a berm falls through to 0 because its shape comes from the
// banking.
float FeatureProfile(const TrackFeature& f, float x) {
    float h = f.height;
    if (f.type == "jump") {
        float face = RampLength(h, kFaceDegrees);
        // Length beyond the minimum goes into the landing, never the face. A 1.5 m jump has a face
        // of 13.4 m and at least 26.9 m of landing.
        float landing = std::max(f.length - face, RampLength(h, kJumpLandingDegrees));
        return x < face ? Rise(h, x, face) : h - Rise(h, x - face, landing);
    }
    if (f.type == "tabletop") {
        float face = RampLength(h, kFaceDegrees), landing = RampLength(h, kTableLandingDegrees);
        // The flat top takes what the two ramps leave: at 1.5 m high and 50 m long, the face is
        // 13.4 m, the landing 16.8 m and the top 19.9 m.
        float top = std::max(0.0f, f.length - face - landing);
        if (x < face) return Rise(h, x, face);
        if (x < face + top) return h;
        return h - Rise(h, x - face - top, landing);
    }
    if (f.type == "whoops") {
        // A whole number of waves fits the length, so the last bump ends level. Five bumps in 30 m
        // have crests at 3, 9, 15, 21 and 27 m.
        float phase = 2 * Mathf::PI * float(std::max(f.count, 1)) * x / f.length;
        return h * 0.5f * (1 - std::cos(phase));
    }
    return 0;
}

/// Shortest length a feature of this type and height needs.
float MinimumLength(const TrackFeature& f) {
    // ValidateFeatures stretches shorter features to this, which keeps the ramps within their
    // steepest angles. The last return covers berms.
    float h = f.height;
    if (f.type == "jump") return RampLength(h, kFaceDegrees) + RampLength(h, kJumpLandingDegrees);
    if (f.type == "tabletop") return RampLength(h, kFaceDegrees) + RampLength(h, kTableLandingDegrees) + 6;
    if (f.type == "whoops") return float(std::max(f.count, 1)) * 6.0f;  // bumps at least 6 m apart
    return 10;
}

}  // namespace

// ---- description ----------------------------------------------------------------------------

float TerrainGrid::HeightAt(float x, float z) const {
    if (columns < 2 || rows < 2) return 0;
    // Clamping carries the height of the border outward for points off the grid.
    float fx = Mathf::Clamp((x - origin.x) / cell, 0.0f, float(columns - 1));
    float fz = Mathf::Clamp((z - origin.z) / cell, 0.0f, float(rows - 1));
    // On the far border the index would name a cell that does not exist; the last cell is used
    // instead with a fraction of 1.
    int c = std::min(int(fx), columns - 2), r = std::min(int(fz), rows - 2);
    float u = fx - float(c), v = fz - float(r);
    auto h = [&](int cc, int rr) { return heights[size_t(rr * columns + cc)]; };
    // Same split of each cell as the render mesh and the heightfield: along the diagonal.
    if (u + v <= 1) return h(c, r) + (h(c + 1, r) - h(c, r)) * u + (h(c, r + 1) - h(c, r)) * v;
    // The other triangle, measured back from the opposite corner. On the diagonal both formulas
    // give the same height, so there is no step between them.
    return h(c + 1, r + 1) + (h(c, r + 1) - h(c + 1, r + 1)) * (1 - u) +
           (h(c + 1, r) - h(c + 1, r + 1)) * (1 - v);
}

Vector3 TrackLayout::EvaluateKnots(const std::vector<TrackKnot>& knots, bool loop, float t) {
    // Each segment is a cubic Bezier curve from one knot to the next, shaped by the first knot's
    // following handle and the second's preceding one.
    SegmentRef s;
    if (!Locate(knots, loop, t, s)) return Vec3::zero;
    float u = s.u, v = 1 - u;
    return v * v * v * s.a->position + 3 * v * v * u * s.a->following + 3 * v * u * u * s.b->preceding +
           u * u * u * s.b->position;
}

TrackLayout::TrackLayout(const TrackDescription& description) : desc_(description) {
    // Sanitize comes first because BaseElevation needs its sorted keys. Features are then checked
    // against the measured lap before they shape the rows, the lead-in copies circuit heights, the
    // grid stands on the lead-in, and the props need both the road index and the finished ground.
    desc_.Sanitize();
    BuildCircuitCurve();
    SampleCircuitRows();
    ValidateFeatures();
    ApplyProfile();
    BuildCircuitKnots();
    BuildLeadIn();
    BuildGrid();
    BuildSpawnPoints();
    BuildHalls();
    IndexRoads();
    BuildTerrain();
    PlaceProps();
    ComputeStats();
}

// ---- circuit ----------------------------------------------------------------------------------

void TrackLayout::BuildCircuitCurve() {
    // The description's second coordinate is z; heights stay at zero until BuildCircuitKnots.
    for (const Vector2& p : desc_.points) designKnots_.push_back({Vector3(p.x, 0, p.y)});
    ConstructHandles(designKnots_, true);
    // Route points evenly spaced along the designed curve, so that the route's segment-uniform
    // parameter is close to a true distance.
    ArcTable design = MeasureCurve(designKnots_, true, true);
    // A design of 1,205 m gets 60 route points about 20 m apart; a very short one still gets 12.
    int count = std::max(12, int(std::lround(design.length() / kKnotSpacing)));
    for (int k = 0; k < count; ++k) {
        float t = design.ParameterAt(design.length() * float(k) / float(count));
        circuitKnots.push_back({Flat(EvaluateKnots(designKnots_, true, t))});
    }
    ConstructHandles(circuitKnots, true);
}

void TrackLayout::SampleCircuitRows() {
    // The curve through the respaced points is not exactly the designed one, so it is measured
    // again, and this length is the lap length used from here on.
    ArcTable table = MeasureCurve(circuitKnots, true, true);
    circuitT_ = table.t;
    circuitS_ = table.s;
    stats.lapLength = table.length();
    circuitRows = SampleRows(circuitKnots, true, table, desc_.roadWidth * 0.5f);
}

void TrackLayout::ValidateFeatures() {
    // The start straight beside the lead-in and the line itself stay flat, so the grid's road
    // meets the circuit flush; features of one kind must not overlap.
    float flatFrom = stats.lapLength - desc_.leadInLength - 10;
    std::vector<TrackFeature> kept;
    // Berms and height features are tracked apart, so a jump may sit inside a berm while two jumps
    // may not overlap.
    float shapedEnd = -1, bermEnd = -1;
    for (TrackFeature f : desc_.features) {
        // Stretched before the checks, so a feature that grows past the limit or into its
        // successor is caught. The overlap test looks only at the last one kept, and so relies on
        // the list being in lap order.
        f.length = std::max(f.length, MinimumLength(f));
        bool berm = f.type == "berm";
        float end = f.at + f.length;
        const char* problem = f.at < 10 || end > flatFrom ? "lies on the start straight or off the lap"
                              : f.at < (berm ? bermEnd : shapedEnd) ? "overlaps the one before"
                                                                    : nullptr;
        if (problem) {
            Logf("track {}: {} at {} m {}; left out", desc_.name, f.type, f.at, problem);
            // A dropped feature leaves the end markers alone and cannot push out the one after it.
            continue;
        }
        (berm ? bermEnd : shapedEnd) = end;
        kept.push_back(f);
    }
    desc_.features = kept;
}

float TrackLayout::Curvature(size_t i) const {
    // Signed turn rate over a few metres: positive for a right-hand turn (toward +right).
    size_t n = circuitRows.size();
    const int span = 4;
    // Adding the row count before subtracting keeps the unsigned index from going below zero at
    // the start of the lap.
    const RoadRow& a = circuitRows[(i + n - span) % n];
    const RoadRow& b = circuitRows[(i + span) % n];
    float angle = std::atan2(Vec3::Cross(a.forward, b.forward).y, Vec3::Dot(a.forward, b.forward));
    // The two headings lie 8 rows apart: a change of 0.08 rad gives 0.01, a turn of 100 m radius.
    return angle / (2 * span * kRowSpacing);
}

void TrackLayout::ApplyProfile() {
    // Each berm leans into its turn: the sign of the mean curvature over its stretch.
    float step = stats.lapLength / float(circuitRows.size());
    for (const TrackFeature& f : desc_.features) {
        int sign = 1;
        if (f.type == "berm") {
            float sum = 0;
            for (float s = f.at; s < f.at + f.length; s += step)
                sum += Curvature(size_t(std::lround(s / step)) % circuitRows.size());
            sign = sum >= 0 ? 1 : -1;
        }
        // One entry is stored for each feature, berm or not, because BankDegrees uses the same
        // index for both lists. The signs must be complete before the rows are banked below.
        bermSigns_.push_back(sign);
    }
    for (RoadRow& row : circuitRows) {
        int turn = 1;
        float bank = BankDegrees(row.distance, turn);
        float slope = std::tan(bank * Mathf::Deg2Rad);
        // Banked about the centre line; the ground meets the low inner edge.
        float base = BaseElevation(row.distance);
        // With a 5 m half width and a 10 degree bank the inner edge lies 0.88 m below the centre's
        // base level.
        row.baseHeight = base - slope * row.halfWidth;
        // In a right-hand turn (turn is 1) the surface falls toward the right, which puts the
        // inside low.
        row.crossSlope = -float(turn) * slope;
        row.centre.y = base + FeatureHeight(row.distance);
    }
}

float TrackLayout::BaseElevation(float s) const {
    const auto& keys = desc_.elevation;
    if (keys.empty()) return 0;
    if (keys.size() == 1) return keys[0].y;
    float lap = stats.lapLength;
    s = Mathf::Repeat(s, lap);
    // Keys are sorted by distance (Sanitize); ease between neighbours, wrapping around the loop.
    size_t next = 0;
    while (next < keys.size() && keys[next].x <= s) ++next;
    // The lap wraps between the last key and the first. On a 1,000 m lap with keys at 100 and 800,
    // s = 50 lies between 800, moved back to -200, and 100, so f is 0.83; s = 900 lies between 800
    // and 1,100.
    const Vector2& b = keys[next % keys.size()];
    const Vector2& a = keys[(next + keys.size() - 1) % keys.size()];
    float start = a.x, end = b.x;
    if (next == 0) start -= lap;
    if (next == keys.size()) end += lap;
    float span = end - start;
    float f = span > 0 ? (s - start) / span : 0;
    return a.y + (b.y - a.y) * SmoothStep01(0, 1, f);
}

// Each feature owns its start but not its end, so two that touch are not both counted at the
// joint.
float TrackLayout::FeatureHeight(float s) const {
    s = Mathf::Repeat(s, stats.lapLength);
    float h = 0;
    for (const TrackFeature& f : desc_.features)
        if (s >= f.at && s < f.at + f.length) h += FeatureProfile(f, s - f.at);
    return h;
}

// Returns 0 outside berms and leaves turnSign as it was, so callers set a value first.
float TrackLayout::BankDegrees(float s, int& turnSign) const {
    s = Mathf::Repeat(s, stats.lapLength);
    for (size_t i = 0; i < desc_.features.size(); ++i) {
        const TrackFeature& f = desc_.features[i];
        if (f.type != "berm" || s < f.at || s >= f.at + f.length) continue;
        // The edges climb into the banking at no more than about 4 degrees (eased, 3 on average),
        // or a fast bike meets a ramp across the road; a berm too short for its bank leans less.
        float halfWidth = desc_.roadWidth * 0.5f, easing = std::tan(3 * Mathf::Deg2Rad);
        // Road 10 m wide and a 15 degree bank: the ramp needs 25.6 m at each end. In a 40 m berm
        // it is held to 20 m, and the next line lowers the bank to 11.8 degrees.
        float ramp = std::min(0.5f * f.length, halfWidth * std::tan(f.bank * Mathf::Deg2Rad) / easing);
        float bank = std::min(f.bank, std::atan(easing * ramp / halfWidth) * Mathf::Rad2Deg);
        float x = s - f.at;
        turnSign = bermSigns_[i];
        // One factor eases in from the start and the other out toward the end. As a ramp is at
        // most half the berm, the full bank is reached at least at its middle.
        return bank * SmoothStep01(0, ramp, x) * SmoothStep01(0, ramp, f.length - x);
    }
    return 0;
}

const RoadRow& TrackLayout::CircuitRowAt(float lapDistance) const {
    float step = stats.lapLength / float(circuitRows.size());
    // Picks the nearest row. Just before the line this rounds up to the row count, which the
    // modulo turns back into row 0.
    long i = std::lround(Mathf::Repeat(lapDistance, stats.lapLength) / step);
    return circuitRows[size_t(i) % circuitRows.size()];
}

const RoadRow& TrackLayout::LeadInRowAt(float distance) const {
    // Distance counts from the first lead-in knot, past the rows that extend behind it. Negative
    // distances give the start row and long ones the last row.
    long i = long(leadInStartRow) + std::lround(std::max(0.0f, distance) / kRowSpacing);
    return leadInRows[size_t(std::min(i, long(leadInRows.size()) - 1))];
}

// Interpolates between rows where CircuitRowAt snaps to one, so the route's heights do not move in
// steps.
float TrackLayout::CircuitHeightAt(float lapDistance) const {
    float step = stats.lapLength / float(circuitRows.size());
    float f = Mathf::Repeat(lapDistance, stats.lapLength) / step;
    size_t i = size_t(f) % circuitRows.size();
    float frac = f - std::floor(f);
    return Mathf::LerpUnclamped(circuitRows[i].centre.y, circuitRows[(i + 1) % circuitRows.size()].centre.y,
                                frac);
}

float TrackLayout::CircuitParameterAt(float lapDistance) const {
    // The table was measured in plan, so it still holds after BuildCircuitKnots has changed the
    // knots' heights.
    ArcTable table{circuitT_, circuitS_};
    return table.ParameterAt(Mathf::Repeat(lapDistance, stats.lapLength));
}

float TrackLayout::LeadInSurfaceHeight(const Vector3& p) const {
    const RoadRow* best = &leadInRows[0];
    float bestD = Mathf::Infinity;
    for (const RoadRow& r : leadInRows) {
        float d = Vec3::SqrMagnitude(Flat(r.centre) - Flat(p));
        if (d < bestD) bestD = d, best = &r;
    }
    // The sideways offset from the nearest row's centre is passed on so that the height is taken
    // at that point across the road.
    return best->SurfaceAt(Vec3::Dot(Flat(p) - Flat(best->centre), best->right)).y;
}

void TrackLayout::BuildCircuitKnots() {
    // Heights of the route follow the road a little above its surface; the plan stays as sampled.
    ArcTable table = MeasureCurve(circuitKnots, true, true);
    int n = int(circuitKnots.size());
    std::vector<float> heights(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        heights[size_t(k)] = CircuitHeightAt(table.DistanceAt(float(k) / float(n))) + kRouteLift;
    for (int k = 0; k < n; ++k) {
        TrackKnot& knot = circuitKnots[size_t(k)];
        float before = Vec3::Distance(Flat(knot.preceding), Flat(knot.position));
        float after = Vec3::Distance(Flat(knot.following), Flat(knot.position));
        float prev = heights[size_t((k - 1 + n) % n)], next = heights[size_t((k + 1) % n)];
        float chordPrev = Vec3::Distance(circuitKnots[size_t((k - 1 + n) % n)].position, knot.position);
        float chordNext = Vec3::Distance(circuitKnots[size_t((k + 1) % n)].position, knot.position);
        float slope = (next - prev) / std::max(chordPrev + chordNext, 1e-3f);
        float y = heights[size_t(k)];
        knot.position.y = y;
        // Both handles lie on one sloping line through the knot, so the route's climb does not
        // jump there.
        knot.preceding.y = y - slope * before;
        knot.following.y = y + slope * after;
    }
}

// ---- lead-in ----------------------------------------------------------------------------------

void TrackLayout::BuildLeadIn() {
    const float lap = stats.lapLength;
    // The side's sign is folded into the offset, which is applied along the circuit's right.
    const float length = desc_.leadInLength, offset = desc_.leadInOffset * float(desc_.leadInSide);
    // Fraction of the lead-in: it runs beside the circuit, bends in and ends on it; knots at or
    // after the merge lie on the circuit itself.
    const float mergeStart = 0.3f, mergeEnd = 0.85f;
    const float us[] = {0, 0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.0f};
    for (float u : us) {
        float s = lap - length * (1 - u);
        TrackKnot knot;
        if (u >= 1) {
            // The last knot is the circuit's first knot itself, so the lead-in ends on the lap's
            // start.
            knot.position = circuitKnots[0].position;
        } else {
            // On the circuit's own curve (at its route height), moved sideways before the merge.
            float t = CircuitParameterAt(s);
            Vector3 along = Vec3::Normalize(Flat(Derivative(circuitKnots, true, t)));
            // The whole offset holds up to 0.3 and none is left from 0.85. At 0.6 the easing is
            // 0.57, so 43 percent remains.
            float lateral = offset * (1 - SmoothStep01(mergeStart, mergeEnd, u));
            knot.position = EvaluateKnots(circuitKnots, true, t) + Vector3(along.z, 0, -along.x) * lateral;
        }
        knot.keepExact = u >= mergeEnd;
        leadInKnots.push_back(knot);
    }
    ConstructHandles(leadInKnots, false);

    // Road along the lead-in curve, extended straight back behind the grid.
    ArcTable table = MeasureCurve(leadInKnots, false, true);
    // Allows 3 m for each grid column and 1.5 m more at either side: 8 columns give 13.5 m, unless
    // half the road is wider.
    float gateHalf = std::max(desc_.roadWidth * 0.5f, float(desc_.gridColumns) * 1.5f + 1.5f);
    std::vector<RoadRow> curve = SampleRows(leadInKnots, false, table, gateHalf);
    // Room for the grid behind the start: 5 grid rows need 2 + 25 + 8 = 35 m.
    float extension = 2 + float(desc_.gridRows) * kSlotRowSpacing + 8;
    int extensionRows = int(std::ceil(extension / kRowSpacing));
    leadInStartRow = size_t(extensionRows);
    const RoadRow& first = curve.front();
    // Counts down so that the rows run from the farthest back toward the start, in driving order.
    for (int i = extensionRows; i >= 1; --i) {
        RoadRow row = first;
        row.centre = first.centre - first.forward * (float(i) * kRowSpacing);
        leadInRows.push_back(row);
    }
    leadInRows.insert(leadInRows.end(), curve.begin(), curve.end());

    int segments = int(leadInKnots.size()) - 1;
    for (size_t i = 0; i < leadInRows.size(); ++i) {
        RoadRow& row = leadInRows[i];
        // Numbered again from the back of the extension; the curve's own distances are still read
        // from the separate list below.
        row.distance = float(i) * kRowSpacing;
        float t =
            i < size_t(extensionRows) ? 0.0f : table.ParameterAt(curve[i - size_t(extensionRows)].distance);
        // Turns the curve parameter back into a lead-in fraction, because the knots are not evenly
        // spaced in it. Parameter 0.5 falls midway in segment 3, between 0.45 and 0.6, and gives
        // 0.525.
        float scaled = t * float(segments);
        int k = std::min(int(scaled), segments - 1);
        float u = Mathf::LerpUnclamped(us[k], us[k + 1], scaled - float(k));
        row.halfWidth =
            Mathf::LerpUnclamped(gateHalf, desc_.roadWidth * 0.5f, SmoothStep01(mergeStart, 0.8f, u));
        // Flush with the circuit it merges into; where it lies wholly on the circuit's road no
        // mesh is needed.
        float bestD = Mathf::Infinity;
        const RoadRow* nearest = &circuitRows[0];
        // With a 1,200 m lap and a 100 m lead-in, the rows up to 20 m and from 1,060 m on are
        // compared.
        for (const RoadRow& c : circuitRows) {
            // Only the stretch it runs beside: another part of the lap may pass closer.
            if (c.distance > 20 && c.distance < lap - length - 40) continue;
            float d = Vec3::SqrMagnitude(Flat(c.centre) - Flat(row.centre));
            if (d < bestD) bestD = d, nearest = &c;
        }
        float lateral = Vec3::Dot(Flat(row.centre) - Flat(nearest->centre), nearest->right);
        row.baseHeight = nearest->baseHeight;
        // The extra centimetre keeps the two road surfaces from coinciding where they overlap.
        row.centre.y = nearest->centre.y + 0.01f;
        row.meshed = std::abs(lateral) + row.halfWidth > nearest->halfWidth - 0.05f;
    }
}

void TrackLayout::BuildGrid() {
    Vector3 start = leadInKnots[0].position;
    // The knots carry the route's height above the road, which is taken off again here.
    start.y -= kRouteLift;
    Vector3 fwd = Vec3::Normalize(Flat(leadInKnots[0].following - leadInKnots[0].position));
    Vector3 right(fwd.z, 0, -fwd.x);
    float gateWidth = leadInRows.front().halfWidth * 2;
    float columnSpacing = std::min(3.0f, (gateWidth - 2) / float(desc_.gridColumns));
    Quaternion facing = Quat::LookRotation(fwd, Vec3::up);
    for (int r = 0; r < desc_.gridRows; ++r)
        for (int c = 0; c < desc_.gridColumns; ++c) {
            // Centres the columns on the road: with four of them 3 m apart, the offsets are -4.5,
            // -1.5, 1.5 and 4.5 m.
            float side = (float(c) - float(desc_.gridColumns - 1) * 0.5f) * columnSpacing;
            // Rows stand 2, 7, 12 m and so on behind the start. Slots are stored front row first
            // and from left to right within a row.
            Vector3 p = start - fwd * (2 + float(r) * kSlotRowSpacing) + right * side;
            p.y = LeadInSurfaceHeight(p) + kSlotLift;
            gridSlots.push_back({p, facing});
        }
}

void TrackLayout::BuildSpawnPoints() {
    const float lap = stats.lapLength;
    for (float s = desc_.spawnSpacing * 0.5f; s < lap - 5; s += desc_.spawnSpacing) {
        // Move forward to flat ground: nobody is put back on a jump face or a banked wall.
        float at = s;
        for (float probe = s; probe < s + desc_.spawnSpacing * 0.5f && probe < lap; probe += 1) {
            int turn = 1;
            if (FeatureHeight(probe) < 0.05f && BankDegrees(probe, turn) < 2) {
                at = probe;
                break;
            }
        }
        const RoadRow& row = CircuitRowAt(at);
        spawnPoints.push_back({row.centre + Vec3::up * kSlotLift, Quat::LookRotation(row.forward, Vec3::up)});
    }
    const RoadRow& line = circuitRows[0];
    finishLine = {line.centre, Quat::LookRotation(line.forward, Vec3::up)};
}

void TrackLayout::BuildHalls() {
    for (const TrackHall& h : desc_.halls) hallStretches.push_back({h.start, h.finish});
}

// ---- ground -----------------------------------------------------------------------------------

void TrackLayout::IndexRoads() {
    // Sorts the rows of both roads into square buckets by their centres, so that NearestRow need
    // not scan whole roads. It stores addresses: adding rows to either list afterwards would leave
    // them dangling.
    Vector2 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    auto grow = [&](const RoadRow& r) {
        lo = glm::min(lo, Vector2(r.centre.x, r.centre.z));
        hi = glm::max(hi, Vector2(r.centre.x, r.centre.z));
    };
    for (const RoadRow& r : circuitRows) grow(r);
    for (const RoadRow& r : leadInRows) grow(r);
    // A metre of padding keeps the outermost centres inside the bucket grid.
    bucketOrigin_ = lo - Vector2(1);
    bucketColumns_ = int((hi.x - lo.x + 2) / bucketSize_) + 1;
    bucketRows_ = int((hi.y - lo.y + 2) / bucketSize_) + 1;
    buckets_.assign(size_t(bucketColumns_ * bucketRows_), {});
    auto add = [&](const RoadRow& r) {
        int c = int((r.centre.x - bucketOrigin_.x) / bucketSize_);
        int k = int((r.centre.z - bucketOrigin_.y) / bucketSize_);
        buckets_[size_t(k * bucketColumns_ + c)].push_back(&r);
    };
    for (const RoadRow& r : circuitRows) add(r);
    for (const RoadRow& r : leadInRows) add(r);
}

const RoadRow* TrackLayout::NearestRow(float x, float z, float radius, float& lateral) const {
    // The radius chooses which buckets are searched; it is not a limit on the result, and a row
    // found may be a little farther off.
    int c0 = int(std::floor((x - radius - bucketOrigin_.x) / bucketSize_));
    int c1 = int(std::floor((x + radius - bucketOrigin_.x) / bucketSize_));
    int k0 = int(std::floor((z - radius - bucketOrigin_.y) / bucketSize_));
    int k1 = int(std::floor((z + radius - bucketOrigin_.y) / bucketSize_));
    const RoadRow* best = nullptr;
    float bestEdge = Mathf::Infinity;
    for (int k = std::max(k0, 0); k <= std::min(k1, bucketRows_ - 1); ++k)
        for (int c = std::max(c0, 0); c <= std::min(c1, bucketColumns_ - 1); ++c)
            for (const RoadRow* r : buckets_[size_t(k * bucketColumns_ + c)]) {
                Vector3 d(x - r->centre.x, 0, z - r->centre.z);
                float along = Vec3::Dot(d, r->forward);
                // Only rows level with the point count. The 0.75 m allowance makes neighbouring
                // rows, about 1 m apart, overlap so that points between them are not missed.
                if (std::abs(along) > kRowSpacing * 0.75f) continue;
                float side = Vec3::Dot(d, r->right);
                float edge = std::abs(side) - r->halfWidth;
                // Ranked by distance to the edge, negative on the road itself. The lateral offset
                // is positive on the right, and is left untouched when no row is found.
                if (edge < bestEdge) bestEdge = edge, best = r, lateral = side;
            }
    return best;
}

float TrackLayout::EdgeDistance(float x, float z, const RoadRow** nearest) const {
    float lateral = 0;
    const RoadRow* r = NearestRow(x, z, 60, lateral);
    if (nearest) *nearest = r;
    // Infinity means no road was found nearby, so tests such as "closer than 10 m" fail for remote
    // points. In that case the caller's row pointer is null.
    return r ? std::abs(lateral) - r->halfWidth : Mathf::Infinity;
}

void TrackLayout::BuildTerrain() {
    Vector2 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    float baseSum = 0;
    for (const RoadRow& r : circuitRows) baseSum += r.baseHeight;
    for (const auto* list : {&circuitRows, &leadInRows})
        for (const RoadRow& r : *list) {
            lo = glm::min(lo, Vector2(r.centre.x, r.centre.z) - Vector2(r.halfWidth));
            hi = glm::max(hi, Vector2(r.centre.x, r.centre.z) + Vector2(r.halfWidth));
        }
    float margin = desc_.terrainMargin, cell = desc_.terrainCell;
    lo -= Vector2(margin);
    hi += Vector2(margin);
    terrain.cell = cell;
    terrain.origin = Vector3(lo.x, 0, lo.y);
    // Rounding up and adding one puts the last line of vertices at or beyond the far limit.
    terrain.columns = int(std::ceil((hi.x - lo.x) / cell)) + 1;
    terrain.rows = int(std::ceil((hi.y - lo.y) / cell)) + 1;
    terrain.heights.assign(size_t(terrain.columns * terrain.rows), 0);

    // Nearest road row of every vertex within reach of the blend, by stamping each row's disc.
    struct Near {
        // Holds the distance to the road's edge in metres, not a square, and is negative for
        // vertices on the road.
        float d2 = Mathf::Infinity;
        const RoadRow* row = nullptr;
    };
    std::vector<Near> nearest(terrain.heights.size());
    for (const auto* list : {&circuitRows, &leadInRows})
        for (const RoadRow& r : *list) {
            // Reaches as far as the blend below does, so vertices without a row lie where the
            // hills already apply in full.
            float reach = r.halfWidth + 2.5f + kBlendDistance;
            int c0 = std::max(0, int((r.centre.x - reach - lo.x) / cell));
            int c1 = std::min(terrain.columns - 1, int((r.centre.x + reach - lo.x) / cell) + 1);
            int k0 = std::max(0, int((r.centre.z - reach - lo.y) / cell));
            int k1 = std::min(terrain.rows - 1, int((r.centre.z + reach - lo.y) / cell) + 1);
            for (int k = k0; k <= k1; ++k) {
                float dz = lo.y + float(k) * cell - r.centre.z;
                for (int c = c0; c <= c1; ++c) {
                    float dx = lo.x + float(c) * cell - r.centre.x;
                    // Ranked by distance to the road's edge, so a wide road wins over a narrow one.
                    float d = std::sqrt(dx * dx + dz * dz) - r.halfWidth;
                    Near& n = nearest[size_t(k * terrain.columns + c)];
                    if (d < n.d2) n.d2 = d, n.row = &r;
                }
            }
        }

    TrackRng rng(uint64_t(desc_.seed));
    Vector2 o1(rng.Range(0, 200), rng.Range(0, 200)), o2(rng.Range(0, 200), rng.Range(0, 200));
    // The hills vary about a level 1 m under the mean ground height of the circuit.
    float level = baseSum / float(circuitRows.size()) - 1.0f;
    float f = desc_.hillScale;
    for (int k = 0; k < terrain.rows; ++k)
        for (int c = 0; c < terrain.columns; ++c) {
            float x = lo.x + float(c) * cell, z = lo.y + float(k) * cell;
            // Broad hills plus finer ones at 2.3 times the frequency. The weights add up to 1, so
            // a sum of 0.5 leaves the ground at its mean level.
            float fbm = 0.65f * PerlinNoise(x * f + o1.x, z * f + o1.y) +
                        0.35f * PerlinNoise(x * f * 2.3f + o2.x, z * f * 2.3f + o2.y);
            float border = std::min(std::min(x - lo.x, hi.x - x), std::min(z - lo.y, hi.y - z));
            // The rim rises over the margin: nothing at its inner side, half the height midway and
            // all of it at the border.
            float rim = desc_.rimHeight * SmoothStep01(0, 1, 1 - border / margin);
            float hills = level + desc_.hillHeight * (2 * fbm - 1) + rim;
            const Near& n = nearest[size_t(k * terrain.columns + c)];
            float h = hills;
            if (n.row) {
                Vector3 d(x - n.row->centre.x, 0, z - n.row->centre.z);
                float along = Vec3::Dot(d, n.row->forward), side = Vec3::Dot(d, n.row->right);
                // Vertices level with a row use the sideways distance; past the end of a road the
                // straight-line distance rounds off the shoulder.
                float dist =
                    std::abs(along) <= kRowSpacing ? std::abs(side) : std::sqrt(along * along + side * side);
                float edge = dist - n.row->halfWidth;
                // Well under the road (its jumps and banks stand on the ground's own level) and
                // easing up to just below the road's edge, then out into the hills.
                float sink = 0.8f - 0.7f * SmoothStep01(0, kRoadsideSlope, edge);
                float nearRoad = n.row->baseHeight - sink;
                // Levelled ground holds to 2.5 m past the edge, is mixed half and half at 15 m and
                // is all hills from 27.5 m.
                h = Mathf::LerpUnclamped(nearRoad, hills, SmoothStep01(2.5f, 2.5f + kBlendDistance, edge));
            }
            terrain.heights[size_t(k * terrain.columns + c)] = h;
        }
}

// ---- props ------------------------------------------------------------------------------------

void TrackLayout::PlaceProps() {
    // A separate sequence from the one used for the hills, though it comes from the same seed.
    TrackRng rng(uint64_t(desc_.seed) * 7919u + 17u);
    Vector3 lo = terrain.origin, hi = terrain.origin + terrain.size();
    auto farFromOthers = [&](const Vector3& p, float spacing) {
        for (const PropPlace& q : props)
            if (Vec3::SqrMagnitude(Flat(q.position - p)) < spacing * spacing) return false;
        return true;
    };
    auto onGround = [&](float x, float z) { return Vector3(x, terrain.HeightAt(x, z), z); };
    auto clearOfFixtures = [&](const Vector3& p) {
        // Keep the start area and the finish line free.
        for (const TrackPose& g : gridSlots)
            if (Vec3::SqrMagnitude(Flat(g.position - p)) < 15 * 15) return false;
        return Vec3::SqrMagnitude(Flat(finishLine.position - p)) > 12 * 12;
    };

    // Trees anywhere away from the roads and inside the fence.
    for (int placed = 0, tries = 0; placed < desc_.props.trees && tries < desc_.props.trees * 40; ++tries) {
        float x = rng.Range(lo.x + 8, hi.x - 8), z = rng.Range(lo.z + 8, hi.z - 8);
        // Yaw and scale are drawn before the position is tested, so a rejected try uses as many
        // random numbers as an accepted one.
        float yaw = rng.Range(0, 360), scale = rng.Range(0.8f, 1.3f);
        Vector3 p = onGround(x, z);
        if (EdgeDistance(x, z) < 10 || !farFromOthers(p, 6) || !clearOfFixtures(p)) continue;
        props.push_back({PropPlace::Kind::Tree, p, yaw, scale});
        // Rejected tries do not count, but the loop stops after 40 tries for each tree wanted, so
        // a crowded track ends up with fewer.
        ++placed;
    }

    // Hay bales in threes on the outside of the tightest turns.
    std::vector<size_t> order(circuitRows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<float> curvature(circuitRows.size());
    for (size_t i = 0; i < curvature.size(); ++i) curvature[i] = Curvature(i);
    // A stable sort keeps lap order between equal curvatures, so the same layout gives the same
    // groups.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return std::abs(curvature[a]) > std::abs(curvature[b]); });
    int bales = 0;
    std::vector<size_t> used;  // rows that already have a group, so groups spread over the turns
    for (size_t i : order) {
        if (bales >= desc_.props.hayBales) break;
        // Rows come tightest first, so all that follow are straighter still and the search can
        // end.
        if (std::abs(curvature[i]) < 0.01f) break;  // straighter than a 100 m radius
        bool near = false;
        for (size_t u : used) {
            // Gaps are counted the short way round the lap: of 1,200 rows, 5 and 1,195 are 10
            // apart.
            size_t gap = i > u ? i - u : u - i;
            near = near || std::min(gap, circuitRows.size() - gap) < 40;
        }
        if (near) continue;
        used.push_back(i);
        // Curvature is positive in a right-hand turn, whose outside is on the left.
        float outside = curvature[i] > 0 ? -1.0f : 1.0f;
        for (int j = -1; j <= 1 && bales < desc_.props.hayBales; ++j) {
            // For j = -1 the cast wraps around, but unsigned addition wraps back, so the sum is
            // three rows behind i.
            const RoadRow& r = circuitRows[(i + circuitRows.size() + size_t(j * 3)) % circuitRows.size()];
            Vector3 p = r.centre + r.right * (outside * (r.halfWidth + 2.2f));
            // The bale stands 2.2 m past this row's edge; the distance test still rejects it where
            // the lead-in or another stretch comes too close.
            if (EdgeDistance(p.x, p.z) < 1.2f || !farFromOthers(p, 2.5f) || !clearOfFixtures(p)) continue;
            float yaw = Quat::EulerAngles(Quat::LookRotation(r.forward, Vec3::up)).y;
            props.push_back({PropPlace::Kind::HayBale, onGround(p.x, p.z), yaw, 1});
            ++bales;
        }
    }

    // Banners beside straight stretches, alternating sides.
    int banners = desc_.props.banners;
    for (int b = 0; b < banners; ++b) {
        // One banner in the middle of each equal share of the lap: four on 1,200 m aim for 150,
        // 450, 750 and 1,050 m. A rejected one is not moved elsewhere.
        float s = stats.lapLength * (float(b) + 0.5f) / float(std::max(banners, 1));
        const RoadRow& r = CircuitRowAt(s);
        float side = (b % 2 == 0) ? 1.0f : -1.0f;
        Vector3 p = r.centre + r.right * (side * (r.halfWidth + 3.5f));
        if (EdgeDistance(p.x, p.z) < 2.5f || !farFromOthers(p, 4) || !clearOfFixtures(p)) continue;
        // Panels face the road.
        float yaw = Quat::EulerAngles(Quat::LookRotation(-r.right * side, Vec3::up)).y;
        props.push_back({PropPlace::Kind::Banner, onGround(p.x, p.z), yaw, 1});
    }
}

// ---- figures ----------------------------------------------------------------------------------

void TrackLayout::ComputeStats() {
    float step = stats.lapLength / float(circuitRows.size());
    stats.roadArea = 0;
    for (const RoadRow& r : circuitRows) stats.roadArea += 2 * r.halfWidth * step;
    // Starts at 1 because n rows bound n - 1 strips of an open road.
    for (size_t i = 1; i < leadInRows.size(); ++i)
        if (leadInRows[i].meshed) stats.roadArea += 2 * leadInRows[i].halfWidth * kRowSpacing;
    // Counts what ValidateFeatures kept, not all that the description asked for.
    for (const TrackFeature& f : desc_.features) {
        if (f.type == "jump" || f.type == "tabletop") ++stats.jumps;
        if (f.type == "whoops") ++stats.whoops;
        if (f.type == "berm") ++stats.berms;
    }
    // A flying lap: speed limited by grip in the turns, with acceleration and braking between.
    size_t n = circuitRows.size();
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) {
        int turn = 1;
        // A berm lets a bike carry more speed, as its banking adds to the grip.
        float grip =
            kLateralGrip * (1 + std::sin(BankDegrees(circuitRows[i].distance, turn) * Mathf::Deg2Rad));
        float k = std::abs(Curvature(i));
        // Grip equals speed squared times curvature: a flat turn of 50 m radius allows 21.2 m/s.
        // The test avoids dividing by zero on a straight.
        v[i] = k > 1e-5f ? std::min(kTopSpeed, std::sqrt(grip / k)) : kTopSpeed;
    }
    // Limits each row to what the bike can reach from the one before: from 20 m/s, 1 m further on
    // allows 20.25. The second pass carries the limit over the finish line, whose previous row was
    // not settled in the first.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            float prev = v[(i + n - 1) % n];
            v[i] = std::min(v[i], std::sqrt(prev * prev + 2 * kAcceleration * step));
        }
    // The same in reverse for braking, so that the bike slows in time for the turn ahead.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = n; i-- > 0;) {
            float next = v[(i + 1) % n];
            v[i] = std::min(v[i], std::sqrt(next * next + 2 * kBraking * step));
        }
    stats.estimatedLapTime = 0;
    // Adds up the time over each step; the floor of 1 m/s keeps a near-zero speed from blowing up
    // the sum.
    for (float speed : v) stats.estimatedLapTime += step / std::max(speed, 1.0f);
}
