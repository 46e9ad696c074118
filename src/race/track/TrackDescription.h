#pragma once
// The compact description of one track (assets/tracks/<name>.json) from which TrackBuilder
// generates the road, terrain, walls, props and race objects. Distances along the lap are metres
// from the start/finish line, which is the first control point.
#include <string>
#include <vector>

#include "platform/Mathf.h"
#include "platform/Reflection.h"

/// A shaped stretch of the lap: "jump" (take-off, gap, landing), "tabletop", "whoops" or "berm".
struct TrackFeature {
    std::string type;
    float at = 0;       // lap distance where it begins (m)
    float length = 30;  // along the lap (m)
    float height = 2;   // jump, tabletop and whoop height (m)
    float bank = 0;     // berm banking (degrees), raised on the outside of the turn
    int count = 6;      // whoops: number of bumps

    static constexpr auto fields() {
        return std::tuple{field("type", &TrackFeature::type),     field("at", &TrackFeature::at),
                          field("length", &TrackFeature::length), field("height", &TrackFeature::height),
                          field("bank", &TrackFeature::bank),     field("count", &TrackFeature::count)};
    }
};

/// A covered stretch of the lap (lap distances, metres).
struct TrackHall {
    float start = 0;
    float finish = 0;
    static constexpr auto fields() {
        return std::tuple{field("start", &TrackHall::start), field("finish", &TrackHall::finish)};
    }
};

struct TrackProps {
    int trees = 40;
    int hayBales = 24;
    int banners = 8;
    static constexpr auto fields() {
        return std::tuple{field("trees", &TrackProps::trees), field("hayBales", &TrackProps::hayBales),
                          field("banners", &TrackProps::banners)};
    }
};

/// The rules that dress a track beside its road (drawn by the kits in props/DressingKits.json).
/// Every number is a rule, not a list of places, so a new track is dressed from its layout.
struct TrackDressingRules {
    std::string biome = "Meadow";    // "Meadow", "Desert", "Forest" or "Stadium": rocks and bushes
    float tyreWallTurn = 0.02f;      // tyre walls outside every bend tighter than this (1/radius, 1/m)
    float boardSpacing = 18;         // metres between sponsor boards along the straights; 0: none
    int stands = 2;                  // grandstands beside the longest straights, besides the main one
    bool standsAlongFences = false;  // an arena: stands line the fences all round
    int pitPlaces = 8;               // vans and tents beside the lead-in behind the grid
    int rocks = 50;
    int bushes = 70;

    static constexpr auto fields() {
        using R = TrackDressingRules;
        return std::tuple{field("biome", &R::biome),
                          field("tyreWallTurn", &R::tyreWallTurn),
                          field("boardSpacing", &R::boardSpacing),
                          field("stands", &R::stands),
                          field("standsAlongFences", &R::standsAlongFences),
                          field("pitPlaces", &R::pitPlaces),
                          field("rocks", &R::rocks),
                          field("bushes", &R::bushes)};
    }
};

/// A group of interactive track objects: "cones", "barrels", "tyres" (knocked over, they go back
/// to their place), "glass" (a pane across the road that bursts when ridden through), "hint" (a
/// sign shown on the first race only), "flashes" (photographers' flashes beside the road) or
/// "meter" (a road measure shown with --dev).
struct TrackObject {
    std::string type;
    std::string road = "circuit";  // or "leadIn": `at` is then metres ahead of the grid
    float at = 0;                  // lap distance of the first object (m)
    int side = 1;                  // +1: right of the riding direction, -1: left
    int count = 3;                 // objects in the group
    float spacing = 3;             // metres between them along the lap
    float offset = 1;              // metres beyond the road's edge (glass: none, it spans the road)
    std::string text;              // hint: the sign's words

    static constexpr auto fields() {
        return std::tuple{field("type", &TrackObject::type),     field("road", &TrackObject::road),
                          field("at", &TrackObject::at),         field("side", &TrackObject::side),
                          field("count", &TrackObject::count),   field("spacing", &TrackObject::spacing),
                          field("offset", &TrackObject::offset), field("text", &TrackObject::text)};
    }
};

struct TrackDescription {
    std::string name = "Track";
    int seed = 1;
    float roadWidth = 12;  // metres
    /// Plan positions (x, z) the closed circuit passes through, in riding order; the first is the
    /// start/finish line, where the lead-in joins.
    std::vector<Vector2> points;
    /// (lap distance, height) keys of the base elevation, eased between keys and around the loop.
    std::vector<Vector2> elevation;
    std::vector<TrackFeature> features;
    std::vector<TrackHall> halls;
    std::vector<TrackObject> objects;

    float leadInLength = 100;  // metres of the start straight, grid to join
    float leadInOffset = 22;   // sideways distance of the grid from the circuit's centre line (m)
    int leadInSide = 1;        // +1: right of the circuit's riding direction, -1: left
    int gridColumns = 4;
    int gridRows = 2;
    float spawnSpacing = 45;  // metres between put-back points around the lap

    float terrainMargin = 70;  // terrain beyond the outermost road (m)
    float terrainCell = 2.5f;  // heightfield spacing (m)
    float hillHeight = 8;      // amplitude of the noise hills (m)
    float hillScale = 0.012f;  // noise frequency (1/m)
    float rimHeight = 12;      // rise of the ground toward the outer fence (m)

    std::string roadMaterial = "Road";
    std::string sideMaterial = "Dirt";
    std::string terrainMaterial = "Grass";
    std::string wallMaterial = "Fence";
    std::string treeMaterial = "Tree";
    std::string treeKit;  // a kit of props/PropKits.json drawn for each tree instead of trunk and crown
    TrackProps props;
    TrackDressingRules dressing;

    static constexpr auto fields() {
        using D = TrackDescription;
        return std::tuple{field("name", &D::name),
                          field("seed", &D::seed),
                          field("roadWidth", &D::roadWidth),
                          field("points", &D::points),
                          field("elevation", &D::elevation),
                          field("features", &D::features),
                          field("halls", &D::halls),
                          field("objects", &D::objects),
                          field("leadInLength", &D::leadInLength),
                          field("leadInOffset", &D::leadInOffset),
                          field("leadInSide", &D::leadInSide),
                          field("gridColumns", &D::gridColumns),
                          field("gridRows", &D::gridRows),
                          field("spawnSpacing", &D::spawnSpacing),
                          field("terrainMargin", &D::terrainMargin),
                          field("terrainCell", &D::terrainCell),
                          field("hillHeight", &D::hillHeight),
                          field("hillScale", &D::hillScale),
                          field("rimHeight", &D::rimHeight),
                          field("roadMaterial", &D::roadMaterial),
                          field("sideMaterial", &D::sideMaterial),
                          field("terrainMaterial", &D::terrainMaterial),
                          field("wallMaterial", &D::wallMaterial),
                          field("treeMaterial", &D::treeMaterial),
                          field("treeKit", &D::treeKit),
                          field("props", &D::props),
                          field("dressing", &D::dressing)};
    }

    /// Reads a description file (content-relative). A missing or broken file, or one whose layout
    /// cannot be built, is logged and replaced by the fallback oval, so a race still loads.
    static TrackDescription Load(const std::string& path);
    /// A plain oval of about 1.1 km.
    static TrackDescription Fallback();
    /// Clamps values into workable ranges and drops features that cannot be built; logs each fix.
    void Sanitize();

private:
    void SanitizeDressing();
    void SanitizeObjects();
};
