#pragma once
// The trackside dressing of a track: which kit stands where, worked out from the layout by rules
// (tyre walls outside the tight bends, boards along the straights, stands by the longest
// straights, the pit beside the lead-in, marshal posts by the jumps, flags, rocks and bushes by
// biome). Kits come from props/DressingKits.json (tools/gen_props.py). Pure data, no scene.
#include <string>
#include <vector>

#include "platform/Mathf.h"
#include "platform/Reflection.h"

class TrackLayout;

/// One low-polygon shape of a kit, in the kit's space (+z toward the road, y up from the ground).
struct DressingPart {
    std::string shape = "box";  // "box", "quad", "cylinder", "cone" or "ball", each 1 m across
    int segments = 6;           // around a cylinder, cone or ball
    Vector3 position{0};
    Vector3 scale{1};
    Vector3 euler{0};
    Vector4 cell{0, 0, 1, 1};  // atlas rectangle: u0, v0, u1, v1
    Color color = Color::white();
    bool cards = false;  // on the cut-out card atlas instead of the opaque one
    bool crowd = false;  // spectators: they move a little

    static constexpr auto fields() {
        using P = DressingPart;
        return std::tuple{field("shape", &P::shape),       field("segments", &P::segments),
                          field("position", &P::position), field("scale", &P::scale),
                          field("euler", &P::euler),       field("cell", &P::cell),
                          field("color", &P::color),       field("cards", &P::cards),
                          field("crowd", &P::crowd)};
    }
};

struct DressingKit {
    std::string name;
    int tier = 1;                   // 0: always drawn; 1: from the low levels; 2: from the middle levels
    std::vector<float> collider;    // centre x, y, z and size x, y, z of a box riders hit; empty: none
    std::vector<DressingPart> parts;

    bool solid() const { return collider.size() == 6; }

    static constexpr auto fields() {
        return std::tuple{field("name", &DressingKit::name), field("tier", &DressingKit::tier),
                          field("collider", &DressingKit::collider), field("parts", &DressingKit::parts)};
    }
};

struct DressingKits {
    std::vector<DressingKit> kits;

    /// Reads the kit file (content-relative); a missing or broken file is logged and gives no kits.
    static DressingKits Load(const std::string& path = "resources/props/DressingKits.json");
    const DressingKit* Find(const std::string& name) const;

    static constexpr auto fields() { return std::tuple{field("kits", &DressingKits::kits)}; }
};

/// A kit placed on the ground: `yaw` turns the kit's +z toward where it faces.
struct DressingPlace {
    std::string kit;
    Vector3 position{0};
    float yaw = 0;  // degrees
    float scale = 1;
};

class TrackDressing {
public:
    /// Places the dressing of a layout by its description's rules. The same layout gives the same
    /// places; nothing lands on a road, on another placed thing or outside the fences.
    explicit TrackDressing(const TrackLayout& layout);

    std::vector<DressingPlace> places;
    /// Where the start lights hang (on the start gate's beam, facing the grid).
    DressingPlace startLights;

private:
    void PlaceTyreWalls();
    void PlaceBoards();
    void PlaceStands();
    void PlaceStandsAlongFences();
    void PlacePit();
    void PlaceMarshalPosts();
    void PlaceFlags();
    void PlaceNature();

    /// Whether a footprint of `radius` metres at `p` is clear of roads (its middle `roadGap` metres
    /// and half the radius beyond their edges), fences, the grid, props and earlier places.
    bool Clear(const Vector3& p, float radius, float roadGap) const;
    /// Adds a kit at a plan position on the ground when it is clear; false otherwise.
    bool TryPlace(const std::string& kit, Vector3 p, float yaw, float radius, float roadGap, float scale = 1);
    /// A point beside the circuit at a lap distance, `beyond` metres past the levelled roadside.
    Vector3 Roadside(float lapDistance, int side, float beyond) const;
    /// Yaw that turns a kit's +z to face the circuit's road at a lap distance from `side`.
    float FacingRoad(float lapDistance, int side) const;

    const TrackLayout& L;
    struct Footprint {
        Vector3 position;
        float radius;
    };
    std::vector<Footprint> taken_;
};
