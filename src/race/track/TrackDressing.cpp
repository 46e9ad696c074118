#include "race/track/TrackDressing.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "race/track/TrackLayout.h"

namespace {
// Riders run wide of the road through bends and over jumps; what they can hit stands clear of
// where they go, and decoration a little further out.
constexpr float kTyreWallBeyond = 5.5f;  // metres past the levelled roadside
constexpr float kBoardBeyond = 5;
constexpr float kStandBeyond = 11;
constexpr float kMarshalBeyond = 7;
constexpr float kSolidRoadGap = 4.5f;  // nothing solid nearer a road's edge than this (m)
constexpr float kStraight = 0.01f;     // turn rate below which a stretch counts as straight (1/m)
constexpr float kTyreWallLength = 4;   // one kit's length (m)
constexpr float kStandLength = 12.4f;
constexpr float kFenceClearance = 4;   // metres inside the fences

const char* kBoards[] = {"Board0", "Board1", "Board2", "Board3", "Board4", "Board5", "Board6", "Board7"};
const char* kFlags[] = {"FlagRed", "FlagYellow", "FlagBlue", "FlagGreen"};

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

float YawOf(const Vector3& forward) { return std::atan2(forward.x, forward.z) * Mathf::Rad2Deg; }

/// Consecutive runs of rows whose turn rate passes a limit, each with the turn's sign.
struct Stretch {
    size_t first, last;  // rows, last inclusive (may wrap past the end)
    int sign;
};

std::vector<Stretch> Runs(const TrackLayout& L, bool (*keep)(float, float), float limit) {
    const size_t n = L.circuitRows.size();
    std::vector<Stretch> runs;
    size_t i = 0;
    while (i < n) {
        float k = L.Curvature(i);
        if (!keep(k, limit)) {
            ++i;
            continue;
        }
        size_t j = i;
        float sum = 0;
        while (j < n && keep(L.Curvature(j), limit)) sum += L.Curvature(j++);
        runs.push_back({i, j - 1, sum >= 0 ? 1 : -1});
        i = j;
    }
    return runs;
}

bool Tighter(float k, float limit) { return std::abs(k) > limit; }
bool Straighter(float k, float limit) { return std::abs(k) < limit; }
}  // namespace

DressingKits DressingKits::Load(const std::string& path) {
    DressingKits kits;
    std::string error;
    if (!Resources::Exists(path)) {
        Log("dressing kits " + path + " not found; the tracks stay bare");
    } else if (!FromJsonText(Resources::ReadText(path), kits, &error)) {
        Log("dressing kits " + path + ": " + error + "; the tracks stay bare");
        kits.kits.clear();
    }
    return kits;
}

const DressingKit* DressingKits::Find(const std::string& name) const {
    for (const DressingKit& k : kits)
        if (k.name == name) return &k;
    return nullptr;
}

TrackDressing::TrackDressing(const TrackLayout& layout) : L(layout) {
    for (const PropPlace& p : L.props) taken_.push_back({p.position, p.kind == PropPlace::Kind::Tree ? 2.5f : 2});
    // The start lights hang under the start gate's beam, facing the grid.
    const RoadRow& gate = L.leadInRows[L.leadInStartRow - 1];
    startLights = {"StartLights", gate.centre + Vec3::up * 3.7f, YawOf(gate.forward), 1};
    PlaceStands();
    if (L.description().dressing.standsAlongFences) PlaceStandsAlongFences();
    PlacePit();
    PlaceTyreWalls();
    PlaceMarshalPosts();
    PlaceBoards();
    PlaceFlags();
    PlaceNature();
}

bool TrackDressing::Clear(const Vector3& p, float radius, float roadGap) const {
    const TerrainGrid& g = L.terrain;
    const Vector3 lo = g.origin, hi = g.origin + g.size();
    const float inside = kFenceClearance + radius;
    if (p.x < lo.x + inside || p.x > hi.x - inside || p.z < lo.z + inside || p.z > hi.z - inside) return false;
    // Half the footprint: long kits lie along the road, so their reach toward it is less.
    if (L.EdgeDistance(p.x, p.z) < roadGap + radius * 0.5f) return false;
    for (const TrackPose& s : L.gridSlots)
        if (Vec3::Distance(Flat(s.position), Flat(p)) < radius + 8) return false;
    for (const Footprint& f : taken_)
        if (Vec3::Distance(Flat(f.position), Flat(p)) < radius + f.radius) return false;
    return true;
}

bool TrackDressing::TryPlace(const std::string& kit, Vector3 p, float yaw, float radius, float roadGap,
                             float scale) {
    if (!Clear(p, radius, roadGap)) return false;
    p.y = L.terrain.HeightAt(p.x, p.z);
    places.push_back({kit, p, yaw, scale});
    taken_.push_back({p, radius});
    return true;
}

Vector3 TrackDressing::Roadside(float lapDistance, int side, float beyond) const {
    const RoadRow& r = L.CircuitRowAt(lapDistance);
    const float out = r.halfWidth + TrackLayout::RoadsideClearance(r, side) + beyond;
    return Flat(r.centre) + r.right * (float(side) * out);
}

float TrackDressing::FacingRoad(float lapDistance, int side) const {
    return YawOf(L.CircuitRowAt(lapDistance).right * float(-side));
}

void TrackDressing::PlaceTyreWalls() {
    // Along the outside of every bend tighter than the rule, a little past both its ends.
    const TrackDressingRules& rules = L.description().dressing;
    int bend = 0;
    for (const Stretch& s : Runs(L, Tighter, rules.tyreWallTurn)) {
        if (s.last - s.first < 4) continue;  // a kink, not a bend
        const int outside = -s.sign;
        const std::string kit = bend++ % 2 ? "TyreWallPainted" : "TyreWall";
        Vector3 last(Mathf::Infinity);
        for (float d = float(s.first) - 8; d <= float(s.last) + 8; d += 0.5f) {
            const float lap = L.circuitRows[0].distance + d;
            Vector3 p = Roadside(lap, outside, kTyreWallBeyond);
            if (Vec3::Distance(p, last) < kTyreWallLength * 0.95f) continue;  // walls touch round the bend
            if (TryPlace(kit, p, FacingRoad(lap, outside), kTyreWallLength * 0.5f, kSolidRoadGap)) last = p;
        }
    }
}

void TrackDressing::PlaceBoards() {
    // Along every straight, on alternate sides, one brand after another.
    const float spacing = L.description().dressing.boardSpacing;
    if (spacing <= 0) return;
    int board = 0;
    for (const Stretch& s : Runs(L, Straighter, kStraight)) {
        for (float d = float(s.first) + spacing * 0.5f; d + spacing * 0.5f <= float(s.last); d += spacing) {
            const int side = board % 2 ? -1 : 1;
            TryPlace(kBoards[board % 8], Roadside(d, side, kBoardBeyond), FacingRoad(d, side), 3.1f,
                     kSolidRoadGap);
            ++board;
        }
    }
}

void TrackDressing::PlaceStands() {
    // The main stand faces the finish line from the side away from the lead-in; more stand by the
    // longest other straights, on their outside.
    const TrackDressingRules& rules = L.description().dressing;
    auto standAt = [&](float lap, int side, int sections, const char* kit) {
        for (int i = 0; i < sections; ++i) {
            const float d = lap + (float(i) - float(sections - 1) * 0.5f) * kStandLength;
            TryPlace(kit, Roadside(d, side, kStandBeyond), FacingRoad(d, side), kStandLength * 0.45f, 6);
        }
    };
    standAt(0, -L.description().leadInSide, 3, "StandBlue");
    std::vector<Stretch> straights = Runs(L, Straighter, kStraight);
    std::stable_sort(straights.begin(), straights.end(),
                     [](const Stretch& a, const Stretch& b) { return a.last - a.first > b.last - b.first; });
    int placed = 0;
    for (const Stretch& s : straights) {
        if (placed >= rules.stands) break;
        if (s.last - s.first < 50) break;
        const float middle = float(s.first + s.last) * 0.5f;
        if (middle < 40 || middle > L.stats.lapLength - 40) continue;  // the main stand is there
        // The side away from the next bend's inside: where riders are seen coming at the stand.
        const size_t next = std::min(L.circuitRows.size() - 1, s.last + 20);
        const int side = L.Curvature(next) > 0 ? -1 : 1;
        standAt(middle, side, 2, placed % 2 ? "StandBlue" : "StandRed");
        ++placed;
    }
}

void TrackDressing::PlaceStandsAlongFences() {
    const TerrainGrid& g = L.terrain;
    const Vector3 lo = g.origin, hi = g.origin + g.size();
    const float in = kFenceClearance + kStandLength * 0.45f + 0.5f;
    struct Side {
        Vector3 from, to, inward;
    } sides[] = {{{lo.x, 0, lo.z + in}, {hi.x, 0, lo.z + in}, {0, 0, 1}},
                 {{hi.x - in, 0, lo.z}, {hi.x - in, 0, hi.z}, {-1, 0, 0}},
                 {{hi.x, 0, hi.z - in}, {lo.x, 0, hi.z - in}, {0, 0, -1}},
                 {{lo.x + in, 0, hi.z}, {lo.x + in, 0, lo.z}, {1, 0, 0}}};
    // Open terraces with a gap after each, so the arena's walls show through.
    int n = 0;
    for (const Side& s : sides) {
        const float length = Vec3::Distance(s.from, s.to);
        const Vector3 along = (s.to - s.from) / length;
        for (float d = kStandLength; d + kStandLength <= length; d += kStandLength + 0.2f)
            if (n++ % 2 == 0)
                TryPlace("StandOpen", s.from + along * d, YawOf(s.inward), kStandLength * 0.45f, 6);
    }
}

void TrackDressing::PlacePit() {
    // Vans and tents in a row beside the lead-in, on its side away from the circuit, from behind
    // the grid forward.
    const int count = L.description().dressing.pitPlaces;
    const int side = L.description().leadInSide;
    const char* kits[] = {"VanWhite", "TentRed", "VanBlue", "TentBlue", "VanBlack", "TentYellow"};
    int placed = 0;
    for (size_t i = 0; i < L.leadInRows.size() && placed < count; i += 8) {
        const RoadRow& r = L.leadInRows[i];
        const Vector3 p = Flat(r.centre) + r.right * (float(side) * (r.halfWidth + 9));
        // Vans stand side-on to the lane, tents open toward it.
        const bool van = placed % 2 == 0;
        const float yaw = van ? YawOf(r.forward) : YawOf(r.right * float(-side));
        if (TryPlace(kits[placed % 6], p, yaw, 3.2f, 5)) ++placed;
    }
}

void TrackDressing::PlaceMarshalPosts() {
    // One post beside the landing of every jump and tabletop, where a fallen rider is seen.
    for (const TrackFeature& f : L.description().features) {
        if (f.type != "jump" && f.type != "tabletop") continue;
        const float lap = f.at + f.length * 0.8f;
        for (int side : {1, -1})
            if (TryPlace("MarshalPost", Roadside(lap, side, kMarshalBeyond), FacingRoad(lap, side), 1.4f,
                         kSolidRoadGap))
                break;
    }
}

void TrackDressing::PlaceFlags() {
    // Flags line the lead-in on both sides ahead of the grid.
    int n = 0;
    for (size_t i = L.leadInStartRow; i < L.leadInRows.size(); i += 14)
        for (int side : {1, -1}) {
            const RoadRow& r = L.leadInRows[i];
            const Vector3 p = Flat(r.centre) + r.right * (float(side) * (r.halfWidth + 3.5f));
            TryPlace(kFlags[n++ % 4], p, YawOf(r.forward), 0.6f, 2.5f);
        }
}

void TrackDressing::PlaceNature() {
    // Rocks and bushes of the biome scattered near the road, where they are seen.
    const TrackDressingRules& rules = L.description().dressing;
    TrackRng rng(uint64_t(L.description().seed) * 104729u + 7u);
    const Vector3 lo = L.terrain.origin, hi = L.terrain.origin + L.terrain.size();
    auto scatter = [&](int count, auto kitFor, float radius) {
        for (int placed = 0, tries = 0; placed < count && tries < count * 30; ++tries) {
            Vector3 p(rng.Range(lo.x, hi.x), 0, rng.Range(lo.z, hi.z));
            const float yaw = rng.Range(0, 360), scale = rng.Range(0.7f, 1.4f);
            const std::string kit = kitFor(rng.Value());
            if (L.EdgeDistance(p.x, p.z) > 45) continue;  // out of sight of the road
            if (TryPlace(kit, p, yaw, radius * scale, 5, scale)) ++placed;
        }
    };
    const std::string& biome = rules.biome;
    scatter(rules.rocks, [&](float v) { return (v < 0.4f ? "Rock" : "Pebbles") + biome; }, 1.6f);
    scatter(rules.bushes, [&](float) { return "Bush" + biome; }, 1.2f);
}
