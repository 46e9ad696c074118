/*
 * Checks the geometry a TrackLayout derives from a TrackDescription, without loading a scene. Most
 * tests place features on the oval by lap distance, build a layout and read back its circuitRows
 * and stats, with MaxHeightAbove and FaceAndLanding reducing a stretch of rows to heights and
 * slopes. Lines caught by LogCapture show what was left out or repaired. The parameterised tests
 * build the shipped descriptions and hold ground, props and turns against the road.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Log.h"
#include "race/track/TrackLayout.h"

namespace {

/// The fallback oval: the line 210 m into its left straight, a right-hand half circle from about
/// 90 m to 310 m, the far straight from 310 m to 610 m.
TrackDescription Oval() {
    TrackDescription d = TrackDescription::Fallback();
    d.props = {0, 0, 0};
    return d;
}

// Measured from each row's baseHeight, so the road following the ground does not count as height.
// Both ends of the range are included; with no row in it the result is -1e9, which fails the
// checks against a height.
float MaxHeightAbove(const TrackLayout& l, float from, float to) {
    float best = -1e9f;
    for (const RoadRow& r : l.circuitRows)
        if (r.distance >= from && r.distance <= to) best = std::max(best, r.centre.y - r.baseHeight);
    return best;
}

/// Steepest climb up to the highest point, and steepest drop after the last rise (degrees).
std::pair<float, float> FaceAndLanding(const TrackLayout& l, float from, float to) {
    std::vector<const RoadRow*> rows;
    for (const RoadRow& r : l.circuitRows)
        if (r.distance >= from && r.distance <= to) rows.push_back(&r);
    // Compares row i with the one before, so i must be at least 1; the loops below start there.
    auto slope = [&](size_t i) {
        return std::atan2(rows[i]->centre.y - rows[i - 1]->centre.y,
                          rows[i]->distance - rows[i - 1]->distance) *
               Mathf::Rad2Deg;
    };
    size_t top = 0, lastRise = 0;
    // On a flat top the strict comparison keeps top at the first of equally high rows. Slopes up
    // to 0.001 degrees do not move lastRise, so rounding on level road is not taken for a climb.
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i]->centre.y > rows[top]->centre.y) top = i;
        if (slope(i) > 1e-3f) lastRise = i;
    }
    float face = 0, landing = 0;
    for (size_t i = 1; i <= top; ++i) face = std::max(face, slope(i));
    // Downhill slopes are negative, so the steepest is the minimum. Starting after lastRise leaves
    // out dips between two rises.
    for (size_t i = lastRise + 1; i < rows.size(); ++i) landing = std::min(landing, slope(i));
    return {face, landing};
}

TEST(TrackLayout, JumpsRiseToTheirHeightWithRidableFacesAndLandings) {
    struct Case {
        const char* type;
        float height;
        float maxFace;     // degrees
        float maxLanding;  // degrees, downhill
    } cases[] = {{"jump", 2.5f, 10.2f, 5.2f},
                 {"jump", 1.2f, 10.2f, 5.2f},
                 {"tabletop", 2, 10.2f, 8.2f},
                 {"tabletop", 3, 10.2f, 8.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.height));
        TrackDescription d = Oval();
        // Start and length are in metres: the feature covers 330 to 410 m, all on the far
        // straight, where no turn disturbs the slopes.
        d.features = {{c.type, 330, 80, c.height}};
        TrackLayout l(d);
        EXPECT_NEAR(MaxHeightAbove(l, 330, 410), c.height, 0.02f);
        EXPECT_NEAR(MaxHeightAbove(l, 411, 600), 0, 1e-4f);  // flat again after it
        auto [face, landing] = FaceAndLanding(l, 330, 411);
        EXPECT_LT(face, c.maxFace);
        // A lower bound as well: with a limit of 10.2 degrees the steepest part of the face must
        // lie between 8.2 and 10.2, so a ramp that is far too gentle fails too.
        EXPECT_GT(face, c.maxFace - 2);
        EXPECT_GT(landing, -c.maxLanding);
        EXPECT_EQ(l.stats.jumps, 1);
    }
}

TEST(TrackLayout, AJumpLandsOnALongSlopeAndATabletopHasAFlatTop) {
    TrackDescription d = Oval();
    d.features = {{"jump", 330, 70, 2.5f}, {"tabletop", 420, 80, 2}};
    TrackLayout l(d);
    float crestAt = 0, crest = 0, flatTop = 0;
    for (const RoadRow& r : l.circuitRows) {
        float h = r.centre.y - r.baseHeight;
        if (r.distance > 330 && r.distance < 400 && h > crest) crest = h, crestAt = r.distance;
        if (r.distance > 420 && r.distance < 500 && std::abs(h - 2) < 1e-3f) ++flatTop;
    }
    // This also proves a crest was found. With crestAt left at 0 the comparison below would hold
    // by itself, 400 against -662.
    EXPECT_NEAR(crest, 2.5f, 0.02f);
    // A bike leaves the crest at speed and flies far: the landing is twice as long as the face.
    EXPECT_GT(400 - crestAt, 2 * (crestAt - 330) - 2);
    // Counts rows within 1 mm of the full height, not metres, so the limit depends on the row
    // spacing.
    EXPECT_GE(flatTop, 20);
}

TEST(TrackLayout, ShortFeaturesAreLengthenedToTheirShape) {
    TrackDescription d = Oval();
    // Rising and falling 2 m within 10 m needs at least 22 degrees somewhere (2 m over 5 m).
    // Slopes within the limits need more length, so the checks look as far as 400 m instead of
    // stopping at 340 m.
    d.features = {{"jump", 330, 10, 2}};
    TrackLayout l(d);
    EXPECT_NEAR(MaxHeightAbove(l, 330, 400), 2, 0.02f);
    auto [face, landing] = FaceAndLanding(l, 330, 400);
    EXPECT_LT(face, 10.2f);
    EXPECT_GT(landing, -5.2f);
}

TEST(TrackLayout, WhoopsHaveTheirCountOfBumps) {
    TrackDescription d = Oval();
    d.features = {{"whoops", 330, 60, 0.6f, 0, 9}};  // bumps under 7 m apart
    TrackLayout l(d);
    int peaks = 0;
    const auto& rows = l.circuitRows;
    // Higher than the row before but only as high as the row after: a peak shared by two equal
    // rows counts once.
    for (size_t i = 1; i + 1 < rows.size(); ++i)
        if (rows[i].distance > 330 && rows[i].distance < 390 && rows[i].centre.y > rows[i - 1].centre.y &&
            rows[i].centre.y >= rows[i + 1].centre.y)
            ++peaks;
    EXPECT_EQ(peaks, 9);
    EXPECT_NEAR(MaxHeightAbove(l, 330, 390), 0.6f, 0.02f);
    EXPECT_EQ(l.stats.whoops, 1);
}

TEST(TrackLayout, BermsBankIntoTheTurnWithGentleTransitions) {
    TrackDescription d = Oval();
    d.features = {{"berm", 120, 160, 0, 18}};
    TrackLayout l(d);
    const RoadRow& r = l.CircuitRowAt(200);  // the middle of the right-hand half circle
    // Positive offsets lie to the right, which is the inside of this right-hand turn.
    float inner = r.SurfaceAt(r.halfWidth).y, outer = r.SurfaceAt(-r.halfWidth).y;
    EXPECT_NEAR(outer - inner, 2 * r.halfWidth * std::tan(18 * Mathf::Deg2Rad), 0.05f);
    EXPECT_NEAR(inner, r.baseHeight, 1e-3f);  // the ground meets the low edge
    // Eased in and out: flat at both ends, and no edge climbs steeper than about 4 degrees.
    EXPECT_NEAR(l.CircuitRowAt(121).crossSlope, 0, 1e-3f);
    EXPECT_NEAR(l.CircuitRowAt(279).crossSlope, 0, 1e-3f);
    // The rows are a metre apart, so the rise is the slope itself, at most about 0.08. The range
    // reaches 10 m past both ends of the berm to take in its entry and exit.
    for (float s = 110; s < 290; s += 1) {
        const RoadRow &a = l.CircuitRowAt(s), &b = l.CircuitRowAt(s + 1);
        for (float side : {-1.0f, 1.0f}) {
            float rise = b.SurfaceAt(side * b.halfWidth).y - a.SurfaceAt(side * a.halfWidth).y;
            EXPECT_LT(std::abs(rise), std::tan(4.7f * Mathf::Deg2Rad)) << "at " << s;
        }
    }
    EXPECT_EQ(l.stats.berms, 1);

    // A berm too short for its bank leans less rather than ramping up steeply.
    d.features = {{"berm", 120, 20, 0, 25}};
    TrackLayout shortBerm(d);
    float steepest = 0;
    for (float s = 120; s < 140; s += 1)
        steepest =
            std::max(steepest, std::atan(std::abs(shortBerm.CircuitRowAt(s).crossSlope)) * Mathf::Rad2Deg);
    // The bank must come out between 3 and 10 degrees: well under the 25 asked for, yet not
    // dropped altogether.
    EXPECT_LT(steepest, 10);
    EXPECT_GT(steepest, 3);
}

TEST(TrackLayout, FeaturesThatCannotBeBuiltAreLeftOutWithALogLine) {
    struct Case {
        TrackFeature feature;
        const char* logged;
    } cases[] = {{{"loop", 330, 40}, "unknown feature type \"loop\""},
                 {{"jump", 1000, 40, 2}, "jump at 1000 m lies on the start straight"},
                 {{"jump", 2, 40, 2}, "jump at 2 m lies on the start straight"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        TrackDescription d = Oval();
        d.features = {c.feature};
        // Has to exist before the layout, because the constructor writes the log lines.
        LogCapture log;
        TrackLayout l(d);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(l.stats.jumps, 0);
        // Over the whole lap, so a rejected feature cannot turn up at another place either.
        EXPECT_NEAR(MaxHeightAbove(l, 0, l.stats.lapLength), 0, 1e-4f);
    }
    TrackDescription d = Oval();
    // The jump covers 330 to 390 m. Both the tabletop at 350 m and the berm at 340 m start inside
    // it, but only the tabletop competes for the road's height, and the earlier feature wins.
    d.features = {{"jump", 330, 60, 2}, {"tabletop", 350, 60, 2}, {"berm", 340, 30, 0, 10}};
    LogCapture log;
    TrackLayout l(d);
    EXPECT_TRUE(log.Contains("tabletop at 350 m overlaps the one before"));
    EXPECT_EQ(l.stats.jumps, 1);
    EXPECT_EQ(l.stats.berms, 1);  // banking may lie over a shaped stretch
}

TEST(TrackLayout, BadDescriptionsAreRepairedSoARaceStillLoads) {
    LogCapture log;
    TrackDescription d;
    d.name = "Broken";
    d.points = {{0, 0}, {10, 0}};
    d.gridColumns = 2;
    d.gridRows = 1;
    d.roadWidth = 100;
    d.Sanitize();
    EXPECT_TRUE(log.Contains("a circuit needs at least 3 points"));
    EXPECT_GE(d.points.size(), 3u);
    // Set again so that the second pass meets the bad values whatever the first one did to them,
    // this time with enough points. Two columns of one row give 2 slots where a race needs 8.
    d.gridColumns = 2;
    d.gridRows = 1;
    d.roadWidth = 100;
    d.Sanitize();
    EXPECT_GE(d.gridColumns * d.gridRows, 8);
    EXPECT_LE(d.roadWidth, 20);
    EXPECT_TRUE(log.Contains("roadWidth 100 out of range"));

    // A missing file still yields a description that builds a full lap and grid.
    TrackDescription missing = TrackDescription::Load("tracks/NoSuchTrack.json");
    EXPECT_TRUE(log.Contains("tracks/NoSuchTrack.json not found"));
    TrackLayout l(missing);
    EXPECT_GT(l.stats.lapLength, 900);
    EXPECT_GE(l.gridSlots.size(), 8u);
}

class ShippedTrackLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedTrackLayout, GroundStaysUnderTheRoadAndPropsStayOffIt) {
    LogCapture log;
    TrackLayout l(TrackDescription::Load(std::string("tracks/") + GetParam() + ".json"));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();  // shipped tracks need no repair
    // Lead-in and circuit are both sampled across their width every metre. The ground must stay 5
    // cm below the surface, and the assertion stops at the first failure instead of printing one
    // line for each sample.
    for (const auto* rows : {&l.circuitRows, &l.leadInRows})
        for (const RoadRow& r : *rows)
            for (float o = -r.halfWidth; o <= r.halfWidth; o += 1) {
                Vector3 p = r.SurfaceAt(o);
                ASSERT_LT(l.terrain.HeightAt(p.x, p.z), p.y - 0.05f)
                    << "ground through the road at " << r.distance;
            }
    for (const PropPlace& p : l.props) EXPECT_GT(l.EdgeDistance(p.position.x, p.position.z), 1.0f);
    // Every turn is wide enough for the road not to fold over itself on the inside.
    float halfWidth = l.description().roadWidth * 0.5f;
    for (size_t i = 1; i < l.circuitRows.size(); ++i) {
        const RoadRow &a = l.circuitRows[i - 1], &b = l.circuitRows[i];
        // Rounding can push the dot product above 1, where acos gives NaN; the minimum prevents
        // that. The inner edge loses turn times halfWidth against the centre line: with rows 1 m
        // apart and a half width of 5 m, a turn of 0.2 rad (11 degrees) between two rows would use
        // up all of it.
        float turn = std::acos(std::min(1.0f, Vec3::Dot(a.forward, b.forward)));
        EXPECT_LT(turn * halfWidth, b.distance - a.distance) << "at " << b.distance;
    }
}

TEST_P(ShippedTrackLayout, SameSeedSameTrackOtherSeedOtherGround) {
    TrackDescription d = TrackDescription::Load(std::string("tracks/") + GetParam() + ".json");
    TrackLayout a(d), b(d);
    // Exact equality without a tolerance: building twice from one description must repeat every
    // height and prop position.
    EXPECT_EQ(a.terrain.heights, b.terrain.heights);
    ASSERT_EQ(a.props.size(), b.props.size());
    for (size_t i = 0; i < a.props.size(); ++i) EXPECT_EQ(a.props[i].position, b.props[i].position);
    d.seed += 1;
    TrackLayout c(d);
    // Without hills the seed need not change the heights, so only hilly tracks are compared.
    if (d.hillHeight > 0) {
        EXPECT_NE(a.terrain.heights, c.terrain.heights);
    }
    // The road itself does not depend on the seed.
    ASSERT_EQ(a.circuitRows.size(), c.circuitRows.size());
    for (size_t i = 0; i < a.circuitRows.size(); ++i)
        EXPECT_EQ(a.circuitRows[i].centre, c.circuitRows[i].centre);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, ShippedTrackLayout,
                         ::testing::Values("Valley", "Desert", "Forest", "Stadium"));

}  // namespace
