/*
 * Turns a JSON track file into a description the track builder can work from, falling back to a
 * built-in oval when the file cannot be used. Load reads and parses the text, then passes the
 * result, parsed or fallback, through Sanitize, which edits the object in place. Sanitize settles
 * the point count first, then sizes, then the lists, because later limits are computed from fields
 * already clamped. Dressing rules and objects have their own helper passes. Problems are logged
 * rather than reported to the caller.
 */
#include "race/track/TrackDescription.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
bool KnownFeature(const std::string& type) {
    return type == "jump" || type == "tabletop" || type == "whoops" || type == "berm";
}

bool KnownObject(const std::string& type) {
    for (const char* known : {"cones", "barrels", "tyres", "glass", "hint", "flashes", "meter"})
        if (type == known) return true;
    return false;
}

// All three values must deduce the same T, so limits for a float field need float literals.
// std::clamp also requires lo not to exceed hi, which matters where a limit is computed.
template <class T>
void ClampField(T& value, T lo, T hi, const std::string& track, const char* name) {
    T clamped = std::clamp(value, lo, hi);
    if (clamped != value) Logf("track {}: {} {} out of range, using {}", track, name, value, clamped);
    value = clamped;
}
}  // namespace

TrackDescription TrackDescription::Fallback() {
    TrackDescription d;
    d.name = "Fallback";
    // Two 300 m straights joined by 70 m half circles; the line sits 210 m into the first straight.
    const float r = 70, half = 150;
    d.points.push_back({0, 60});
    d.points.push_back({0, half});
    // Steps 0 and 4 are left out because they are the ends of the straights, pushed separately.
    // Step 2 gives the top of the arc, (70, 220).
    for (int i = 1; i < 4; ++i) {
        float a = Mathf::PI * float(i) / 4;
        d.points.push_back({r - r * std::cos(a), half + r * std::sin(a)});
    }
    d.points.push_back({2 * r, half});
    d.points.push_back({2 * r, -half});
    for (int i = 1; i < 4; ++i) {
        float a = Mathf::PI * float(i) / 4;
        d.points.push_back({r + r * std::cos(a), -half - r * std::sin(a)});
    }
    // The first point is not repeated here: the circuit is closed, so this point joins back to (0,
    // 60) along the first straight.
    d.points.push_back({0, -half});
    d.leadInSide = -1;  // outside the loop
    d.props = {20, 12, 4};
    return d;
}

TrackDescription TrackDescription::Load(const std::string& path) {
    TrackDescription d;
    std::string text = Resources::Exists(path) ? Resources::ReadText(path) : "";
    std::string error;
    if (text.empty()) {
        Log("track description " + path + " not found; using the fallback oval");
        d = Fallback();
    } else if (!FromJsonText(text, d, &error)) {
        Log("track description " + path + ": " + error + "; using the fallback oval");
        // Replaces the whole object, so nothing from a partly parsed file survives.
        d = Fallback();
    }
    d.Sanitize();
    return d;
}

void TrackDescription::Sanitize() {
    if (points.size() < 3) {
        Logf("track {}: a circuit needs at least 3 points, got {}; using the fallback oval", name,
             points.size());
        // The assignment below overwrites all fields, so the name is saved to keep later log lines
        // pointing at the requested track.
        std::string keep = name;
        *this = Fallback();
        name = keep;
    }
    ClampField(roadWidth, 6.0f, 20.0f, name, "roadWidth");
    ClampField(leadInLength, 40.0f, 300.0f, name, "leadInLength");
    // Becomes a pure sign, since it multiplies sideways distances; 0 counts as +1.
    if (leadInSide != 1 && leadInSide != -1) leadInSide = leadInSide < 0 ? -1 : 1;
    ClampField(gridColumns, 2, 8, name, "gridColumns");
    // With at least 2 columns ensured above, the loop below ends at 4 rows or fewer when it has to
    // add any.
    ClampField(gridRows, 1, 6, name, "gridRows");
    while (gridColumns * gridRows < 8) ++gridRows;  // every race can field eight riders
    // The grid's road must not touch the circuit's while they run side by side.
    float gateHalf = std::max(roadWidth * 0.5f, float(gridColumns) * 1.5f + 1.5f);
    // Needs the clamped road width and column count. With a 12 m road and 4 columns, gateHalf is
    // max(6, 7.5) = 7.5, so the least offset is 6 + 7.5 + 4 = 17.5 m.
    ClampField(leadInOffset, roadWidth * 0.5f + gateHalf + 4, 200.0f, name, "leadInOffset");
    ClampField(spawnSpacing, 10.0f, 200.0f, name, "spawnSpacing");
    ClampField(terrainMargin, 20.0f, 300.0f, name, "terrainMargin");
    ClampField(terrainCell, 1.0f, 10.0f, name, "terrainCell");
    ClampField(hillHeight, 0.0f, 60.0f, name, "hillHeight");
    ClampField(hillScale, 0.0005f, 0.2f, name, "hillScale");
    ClampField(rimHeight, 0.0f, 60.0f, name, "rimHeight");
    ClampField(props.trees, 0, 500, name, "props.trees");
    ClampField(props.hayBales, 0, 500, name, "props.hayBales");
    ClampField(props.banners, 0, 100, name, "props.banners");
    SanitizeDressing();

    // Keys may be listed in any order in the file; those at the same distance keep their file
    // order.
    std::stable_sort(elevation.begin(), elevation.end(),
                     [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
    std::vector<TrackFeature> kept;
    // Works on a copy, so the adjusted feature reaches the result only through kept.
    for (TrackFeature f : features) {
        if (!KnownFeature(f.type)) {
            Logf("track {}: unknown feature type \"{}\" at {} m ignored", name, f.type, f.at);
            continue;
        }
        f.length = std::max(f.length, 5.0f);
        f.height = std::clamp(f.height, 0.0f, 4.0f);
        f.bank = std::clamp(f.bank, 0.0f, 35.0f);
        f.count = std::clamp(f.count, 1, 40);
        kept.push_back(f);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const TrackFeature& a, const TrackFeature& b) { return a.at < b.at; });
    features = kept;
    std::stable_sort(halls.begin(), halls.end(),
                     [](const TrackHall& a, const TrackHall& b) { return a.start < b.start; });
    SanitizeObjects();
}

void TrackDescription::SanitizeDressing() {
    TrackDressingRules& r = dressing;
    if (r.biome != "Meadow" && r.biome != "Desert" && r.biome != "Forest" && r.biome != "Stadium") {
        Logf("track {}: unknown biome \"{}\"; using Meadow", name, r.biome);
        // The biome is appended to kit names when rocks and bushes are placed, so it has to be one
        // of the known words.
        r.biome = "Meadow";
    }
    ClampField(r.tyreWallTurn, 0.005f, 1.0f, name, "dressing.tyreWallTurn");
    // Zero is let through because it switches the boards off; a spacing of 3 becomes 8.
    if (r.boardSpacing != 0) ClampField(r.boardSpacing, 8.0f, 500.0f, name, "dressing.boardSpacing");
    ClampField(r.stands, 0, 12, name, "dressing.stands");
    ClampField(r.pitPlaces, 0, 40, name, "dressing.pitPlaces");
    ClampField(r.rocks, 0, 400, name, "dressing.rocks");
    ClampField(r.bushes, 0, 400, name, "dressing.bushes");
}

// An unknown type drops the object, while an unknown road only moves it to the circuit. Survivors
// stay in file order.
void TrackDescription::SanitizeObjects() {
    std::vector<TrackObject> kept;
    for (TrackObject o : objects) {
        if (!KnownObject(o.type)) {
            Logf("track {}: unknown object type \"{}\" at {} m ignored", name, o.type, o.at);
            continue;
        }
        if (o.road != "circuit" && o.road != "leadIn") {
            Logf("track {}: object road \"{}\" is neither circuit nor leadIn; using the circuit", name,
                 o.road);
            o.road = "circuit";
        }
        o.side = o.side < 0 ? -1 : 1;
        o.count = std::clamp(o.count, 1, 40);
        o.spacing = std::clamp(o.spacing, 0.5f, 100.0f);
        o.offset = std::clamp(o.offset, 0.0f, 30.0f);
        kept.push_back(o);
    }
    objects = kept;
}
