#pragma once
// Merges placed dressing kits into a few meshes: one per stretch of ground (so cameras cull what
// they do not see), quality tier and atlas, and the crowd in a few groups that move on their own.
#include <map>
#include <span>
#include <tuple>
#include <vector>

#include "platform/render/Mesh.h"
#include "race/track/TrackDressing.h"

class DressingMeshes {
public:
    /// Metres along a side of the square stretches merged into one mesh.
    static constexpr float kCellSize = 128;
    /// Groups the crowd of a stretch is split into.
    static constexpr int kCrowdGroups = 3;

    struct Key {
        int tier = 0;
        int cellX = 0, cellZ = 0;
        bool cards = false;
        int crowdGroup = -1;  // -1: not crowd
        auto tied() const { return std::tie(tier, cellX, cellZ, cards, crowdGroup); }
        bool operator<(const Key& o) const { return tied() < o.tied(); }
    };

    /// Adds every part of a kit placed at `place` (`index` spreads the crowd over its groups).
    void Add(const DressingKit& kit, const DressingPlace& place, size_t index);
    /// A kit's parts in one mesh of its own, in the kit's space (things that change on their own).
    static MeshPtr KitMesh(const DressingKit& kit);
    /// A kit placed at each of `places` in one mesh, in the places' space (a stretch of trees).
    static MeshPtr KitAt(const DressingKit& kit, std::span<const DressingPlace> places);

    const std::map<Key, MeshPtr>& meshes() const { return meshes_; }

private:
    std::map<Key, MeshPtr> meshes_;
};
