#pragma once
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Mesh.h"

class Camera;
class Material;
class MeshFilter;
class MeshRenderer;

/// Draws the renderers below its object in a few draws, one per material, instead of one per
/// renderer: their meshes are merged once into one mesh whose vertices each name their part, and
/// every frame each part is placed by its own transform through an array of matrices. For objects
/// made of many small moving parts. The parts stay ordinary renderers: hiding one, or changing its
/// mesh or materials, is seen on the next frame (a changed mesh or material rebuilds the merge).
/// Renderers past the first `kMaxParts`, and tinted ones, are drawn on their own.
/// Far from a camera it draws coarser forms, as a LODGroup would: level i + 1 (each part's mesh's
/// `farForm` taken i + 1 times, merged the same way) once the batch stands less than
/// `screenHeights[i]` of the view tall. The drop shadow is drawn from level 1, or from the
/// coarser level the view that casts it draws the batch at.
class PartBatch : public Component {
public:
    static constexpr int kMaxParts = 48;
    /// Shares of the view's height below which the next coarser form is drawn: a bike and rider
    /// about 12 m and 30 m away in a 60 degree view.
    std::vector<float> screenHeights{0.15f, 0.06f};
    float hysteresis = 0.1f;

    struct Part {
        Ref<MeshRenderer> renderer;
        Ref<MeshFilter> filter;
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        std::vector<const Material*> materials;
        Bounds bounds;  // of the mesh, in its own space
    };
    /// A sub-mesh of the merged mesh: every part's triangles that wear one material.
    struct Group {
        std::shared_ptr<Material> material;  // null: the renderer's default material
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Every enabled batch on an active object.
    static const std::vector<PartBatch*>& all();
    /// Called by a renderer that appears or goes: the batch above it (if any) looks again.
    static void NoticeRenderer(const MeshRenderer& r);

    /// Once a frame, before drawing: re-reads the parts if they changed (rebuilding the merged
    /// mesh), then places them. False when nothing of it is to be drawn.
    bool Prepare();

    const MeshPtr& mesh() const { return MeshOfLevel(0); }
    /// The merged parts of a level (the coarsest there is when asked for more).
    const MeshPtr& MeshOfLevel(int level) const;
    /// What the drop shadow is drawn from (at the finest): a silhouette a few pixels across.
    const MeshPtr& shadowMesh() const { return MeshOfLevel(1); }
    /// The level `camera` draws in pass `pass` from `eye`, where `focal` is its projection's
    /// vertical scale (as LODGroup::Shows).
    int LevelFor(const Camera* camera, uint64_t pass, const Vector3& eye, float focal);
    const std::vector<Group>& groups() const { return groups_; }
    const std::vector<Part>& parts() const { return parts_; }
    /// Per part, its world matrix for drawing (the bottom row holds the normal's scale); zero
    /// for a hidden part. `shadowMatrices` leaves out the parts that cast no shadow.
    const std::vector<Matrix4>& matrices() const { return matrices_; }
    const std::vector<Matrix4>& shadowMatrices() const { return castsAll_ ? matrices_ : shadowMatrices_; }
    /// The layers of the parts shown this frame, one bit each.
    uint32_t layerBits() const { return layerBits_; }
    /// Matrices with the parts on layers outside `mask` hidden as well (written to `out`).
    void MaskedMatrices(uint32_t mask, std::vector<Matrix4>& out) const;
    /// False when a part shown this frame takes no drop shadows (the batch is drawn after them).
    bool receivesShadows() const { return receivesAll_; }
    /// The world box round every part shown this frame.
    const Bounds& worldBounds() const { return worldBounds_; }
    /// True once a part of it is a drop-shadow target's caster this frame (set by the renderer).
    bool caster = false;

    static constexpr auto fields() {
        return std::tuple{field("screenHeights", &PartBatch::screenHeights),
                          field("hysteresis", &PartBatch::hysteresis)};
    }

private:
    std::vector<Part> parts_;
    std::vector<Group> groups_;
    std::vector<MeshPtr> forms_;     // merged, finest first; empty: nothing to draw
    std::vector<float> thresholds_;  // `screenHeights` for the levels there are, then 0
    LevelChoices levels_;
    std::vector<Matrix4> matrices_, shadowMatrices_;
    std::vector<int> partLayers_;
    uint32_t layerBits_ = 0;
    Bounds worldBounds_;
    bool dirty_ = true, castsAll_ = true, receivesAll_ = true;

    std::vector<Ref<MeshRenderer>> tinted_;  // drawn on their own while tinted
    std::vector<MeshRenderer*> scratch_;
    uint64_t seenRendererChanges_ = 0;

    bool PartsChanged();
    void Release();
    void Rebuild();
    /// The group of each of the renderer's sub-meshes (-1: not drawn), adding groups it needs.
    void GroupsOf(const MeshRenderer& r, size_t submeshes, std::vector<int>& out);
    void Place();
};
