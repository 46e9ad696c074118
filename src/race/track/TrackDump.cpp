// `motocross --dump-track NAME`: the figures of a track scene (or of a description file when NAME
// ends in .json), for designing and checking tracks.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/spline/BezierSpline.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackLayout.h"

namespace {

// The route is null when the track comes from a description file, since no scene and so no spline
// exists then; the route line is left out in that case.
void PrintTrack(const std::string& title, const TrackLayout& layout, const BezierSpline* route) {
    const TrackStats& s = layout.stats;
    std::printf("track %s (%s)\n", title.c_str(), layout.description().name.c_str());
    std::printf("lap length: %.1f m\n", s.lapLength);
    if (route) std::printf("route length: %.1f m (sum of 50 chords)\n", route->Length());
    std::printf("road area: %.0f m2 (width %.1f m)\n", s.roadArea, layout.description().roadWidth);
    std::printf("jumps: %d (whoops %d, berms %d)\n", s.jumps, s.whoops, s.berms);
    std::printf("estimated lap time: %.1f s at 100 mph\n", s.estimatedLapTime);
    std::printf("terrain: %d x %d samples, %.1f m apart\n", layout.terrain.columns, layout.terrain.rows,
                layout.terrain.cell);
    std::printf("put-back points: %zu, props: %zu\n", layout.spawnPoints.size(), layout.props.size());
    std::printf("grid slots: %zu\n", layout.gridSlots.size());
    for (size_t i = 0; i < layout.gridSlots.size(); ++i) {
        const TrackPose& p = layout.gridSlots[i];
        std::printf("  slot %zu: (%.2f, %.2f, %.2f) heading %.1f deg\n", i, p.position.x, p.position.y,
                    p.position.z, Quat::EulerAngles(p.rotation).y);
    }
}

/// A top-down picture: ground shaded by height, circuit red, lead-in blue, grid yellow, props green.
void WriteMap(const TrackLayout& layout, const std::string& file) {
    // The picture covers the ground grid at one pixel a metre, so a grid 800 m by 600 m gives 800
    // x 600 pixels. A fraction of a metre at the far edges is cut off.
    const TerrainGrid& g = layout.terrain;
    const float metresPerPixel = 1.0f;
    int w = int(g.size().x / metresPerPixel), h = int(g.size().z / metresPerPixel);
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 3);
    float lo = *std::min_element(g.heights.begin(), g.heights.end());
    float hi = *std::max_element(g.heights.begin(), g.heights.end());
    // Plots one ground point and drops what falls outside the picture. Rows are counted down from
    // the top of the image, so y is flipped to draw +z upward: a point at the origin's z lands in
    // the bottom row, h - 1.
    auto put = [&](const Vector3& p, unsigned char r, unsigned char gg, unsigned char b) {
        int x = int((p.x - g.origin.x) / metresPerPixel),
            y = h - 1 - int((p.z - g.origin.z) / metresPerPixel);
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        unsigned char* q = &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
        q[0] = r, q[1] = gg, q[2] = b;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float wx = g.origin.x + float(x) * metresPerPixel,
                  wz = g.origin.z + float(h - 1 - y) * metresPerPixel;
            // Grey runs from 40 at the lowest ground to 220 at the highest. The floor on the
            // height range avoids dividing by zero on level ground.
            auto v = (unsigned char)(40 + 180 * (g.HeightAt(wx, wz) - lo) / std::max(hi - lo, 1e-3f));
            put(Vector3(wx, 0, wz), v, v, v);
        }
    auto road = [&](const std::vector<RoadRow>& rows, unsigned char r, unsigned char gg, unsigned char b) {
        // Half-metre steps across the road are finer than a pixel, so the band has no holes.
        for (const RoadRow& row : rows)
            for (float o = -row.halfWidth; o <= row.halfWidth; o += 0.5f) {
                // Jumps show brighter.
                float lift = row.SurfaceAt(o).y - row.baseHeight;
                // The first colour channel alone brightens, by 30 for each metre above the
                // ground's level: the circuit's 170 becomes 230 on a 2 m crest, and the cap stops
                // it wrapping past 255.
                auto k = (unsigned char)std::min(255.0f, float(r) + lift * 30);
                put(row.SurfaceAt(o), k, gg, b);
            }
    };
    // Later marks paint over earlier ones, so the lead-in shows on top of the circuit where they
    // merge, and the cyan put-back points and the white finish line stay visible on the road.
    road(layout.circuitRows, 170, 40, 40);
    road(layout.leadInRows, 40, 60, 190);
    for (const PropPlace& p : layout.props)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) put(p.position + Vector3(float(dx), 0, float(dz)), 30, 160, 30);
    for (const TrackPose& s : layout.gridSlots) put(s.position, 255, 230, 0);
    for (const TrackPose& s : layout.spawnPoints) put(s.position, 0, 255, 255);
    put(layout.finishLine.position, 255, 255, 255);
    // A failed write is reported on stderr but does not change the exit code of the command.
    if (!stbi_write_png(file.c_str(), w, h, 3, px.data(), w * 3))
        std::fprintf(stderr, "could not write %s\n", file.c_str());
}

/// Every 20 m of the lap: the turn radius (R right, L left, - straight) and the height features.
void PrintProfile(const TrackLayout& layout) {
    const auto& rows = layout.circuitRows;
    std::printf("lap profile (distance: turn radius, surface height above base, banking)\n");
    for (size_t i = 0; i < rows.size(); i += 20) {
        // The headings 5 rows behind and 5 ahead span about 10 m of road, as rows lie about a
        // metre apart; the indices wrap so that the first rows can look back over the finish line.
        const RoadRow& a = rows[(i + rows.size() - 5) % rows.size()];
        const RoadRow& b = rows[(i + 5) % rows.size()];
        float turn = std::atan2(Vec3::Cross(a.forward, b.forward).y, Vec3::Dot(a.forward, b.forward));
        // Radius is arc length over angle: a turn of 0.2 rad in 10 m gives 50 m. Zero stands for
        // straight and avoids dividing by a vanishing angle.
        float radius = std::abs(turn) > 1e-3f ? 10 / std::abs(turn) : 0;
        const RoadRow& r = rows[i];
        float bank = std::atan(std::abs(r.crossSlope)) * Mathf::Rad2Deg;
        // Turns of 300 m radius or wider are listed as straight. In both branches the height takes
        // off the half width times the cross slope, because baseHeight is the low edge of the
        // banking: what remains is the jump or whoop alone.
        if (radius > 0 && radius < 300)
            std::printf("  %6.0f m: %c%4.0f  h %+.1f  bank %.0f\n", r.distance, turn > 0 ? 'R' : 'L', radius,
                        r.centre.y - r.baseHeight - std::abs(r.crossSlope) * r.halfWidth, bank);
        else
            std::printf("  %6.0f m:    -   h %+.1f  bank %.0f\n", r.distance,
                        r.centre.y - r.baseHeight - std::abs(r.crossSlope) * r.halfWidth, bank);
    }
}

// Two ways in: a description file is laid out directly without starting the engine, while another
// name is loaded as a scene and its builder's layout is used. Returns 0 on success and 2 when
// there is no such scene or no track in it.
int DumpTrack(const AppOptions& options) {
    std::string name = options.Get("--dump-track");
    // The length test keeps compare from starting before the string's beginning; a bare ".json"
    // counts as a scene name.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) {
        TrackLayout layout(TrackDescription::Load(name));
        PrintTrack(name, layout, nullptr);
        if (options.Has("--profile")) PrintProfile(layout);
        if (options.Has("--map")) WriteMap(layout, options.Get("--map"));
        return 0;
    }
    // Lives until the function returns, so it outlasts the use of the scene's builder below.
    Engine engine;
    if (!SceneManager::LoadSceneNow(name)) {
        std::fprintf(stderr, "no scene named %s\n", name.c_str());
        return 2;
    }
    TrackBuilder* builder = FindObjectOfType<TrackBuilder>();
    // A builder can be present without a layout, so both are tested before the layout is
    // dereferenced.
    if (!builder || !builder->layout()) {
        std::fprintf(stderr, "scene %s holds no track\n", name.c_str());
        return 2;
    }
    PrintTrack(name, *builder->layout(), builder->finalWaypoint.get());
    if (options.Has("--map")) WriteMap(*builder->layout(), options.Get("--map"));
    return 0;
}

// The initialiser runs as the program sets up its globals, which registers the command and its
// options without a call from elsewhere in this file.
const bool registered = [] {
    App::RegisterCommand({"--dump-track", true,
                          "print a track's lap length, road area, jump count and grid slots (a scene name, "
                          "or a description file ending in .json)",
                          DumpTrack});
    App::RegisterOption("--profile", false,
                        "with --dump-track: also list turns and heights every 20 m of the lap");
    App::RegisterOption("--map", true,
                        "with --dump-track: also write a top-down picture of the track to this PNG");
    return true;
}();

}  // namespace
