/*
 * Merges the meshes of the renderers below an object into one mesh per level of detail, and keeps
 * one matrix per part that is refreshed each frame. Prepare drives it: it rebuilds the merge when
 * a part's mesh, materials, tint or presence changed, then places the parts. A part's index in
 * parts_, the number in its vertices and its slot in matrices_ are the same, so a hidden part
 * keeps its slot with a zero matrix. The accessors return what the last Prepare left, so it has to
 * run before drawing.
 */
#include "platform/render/PartBatch.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace {
const bool registered = RegisterComponent<PartBatch>("PartBatch");

// Compared exactly: a tint slightly off white, or with alpha below 1, keeps a renderer out of the
// merge.
bool IsWhite(const Color& c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; }

// Every renderer below `t` (inactive ones too) in hierarchy order, into `out`.
void RenderersBelow(const Transform* t, std::vector<MeshRenderer*>& out) {
    // A parent comes before its children. PartsChanged depends on this order being the one Rebuild
    // used.
    if (MeshRenderer* r = t->GetComponent<MeshRenderer>()) out.push_back(r);
    for (const Transform* c : t->children()) RenderersBelow(c, out);
}

// Appends one part's vertices to the merged mesh, each naming the part.
void AppendVertices(const Mesh& src, float part, Mesh& dst) {
    const size_t n = src.vertices.size();
    dst.vertices.insert(dst.vertices.end(), src.vertices.begin(), src.vertices.end());
    // Gaps in the source are filled with defaults so these arrays stay as long as the vertices;
    // otherwise the next part's values would land on the wrong vertices.
    for (size_t i = 0; i < n; ++i) {
        dst.normals.push_back(i < src.normals.size() ? src.normals[i] : Vec3::up);
        dst.uv.push_back(i < src.uv.size() ? src.uv[i] : Vector2(0));
        dst.colors.push_back(i < src.colors.size() ? src.colors[i] : Color::white());
    }
    // Tangents are copied only when complete, computed when each vertex has a uv, and otherwise
    // set to a constant to keep the array in step.
    if (src.tangents.size() == n)
        dst.tangents.insert(dst.tangents.end(), src.tangents.begin(), src.tangents.end());
    else if (src.uv.size() == n) {
        const std::vector<Vector4> made = src.ComputeTangents();
        dst.tangents.insert(dst.tangents.end(), made.begin(), made.end());
    } else {
        dst.tangents.insert(dst.tangents.end(), n, Vector4(1, 0, 0, 1));
    }
    dst.partIndex.insert(dst.partIndex.end(), n, part);
}

std::shared_ptr<Mesh> NewMergedMesh(const std::string& name) {
    auto merged = std::make_shared<Mesh>();
    merged->name = name;
    merged->submeshes.clear();
    merged->drawOnly = true;  // only the renderer reads it; a rebuild merges the parts again
    return merged;
}

// Appends one part's mesh: its vertices, and each sub-mesh's triangles to its material's group.
void AppendPart(const Mesh& src, float part, const std::vector<int>& groupOf, Mesh& dst) {
    // Read before the vertices are appended, because the part's indices are shifted by it: with
    // 100 vertices already merged, triangle 0 1 2 becomes 100 101 102.
    const uint32_t base = uint32_t(dst.vertices.size());
    const uint32_t n = uint32_t(src.vertices.size());
    AppendVertices(src, part, dst);
    for (size_t s = 0; s < src.submeshes.size() && s < groupOf.size(); ++s) {
        if (groupOf[s] < 0) continue;
        if (dst.submeshes.size() <= size_t(groupOf[s])) dst.submeshes.resize(size_t(groupOf[s]) + 1);
        std::vector<uint32_t>& tris = dst.submeshes[size_t(groupOf[s])];
        const std::vector<uint32_t>& in = src.submeshes[s];
        // An incomplete last triangle is dropped, and so is one with an index past the part's own
        // vertices, which after the shift could point into another part.
        for (size_t t = 0; t + 2 < in.size(); t += 3)
            if (in[t] < n && in[t + 1] < n && in[t + 2] < n)
                tris.insert(tris.end(), {base + in[t], base + in[t + 1], base + in[t + 2]});
    }
}

// One sub-mesh per group (at least one); null when nothing was merged.
MeshPtr FinishMerged(std::shared_ptr<Mesh> merged, size_t groups) {
    // Gives each level a sub-mesh for every group, even where a coarse form has no triangles for
    // it, so a group's index fits all levels.
    merged->submeshes.resize(std::max<size_t>(groups, 1));
    merged->MarkChanged();
    if (merged->vertices.empty()) return nullptr;
    return merged;
}

// A part's world matrix for the shader: the bottom row (always 0 0 0 1) carries the inverse
// squared length of each axis, which turns normals as the inverse transpose would.
Matrix4 PackedMatrix(const Matrix4& m) {
    Matrix4 packed = m;
    for (int c = 0; c < 3; ++c) {
        // An axis scaled by 2 has squared length 4 and stores 0.25; a normal's component along it
        // becomes 2 * 0.25 = 0.5, the inverse scale. A collapsed axis stores 0 instead of dividing
        // by zero.
        const float l2 = Vec3::Dot(Vector3(m[c]), Vector3(m[c]));
        packed[c][3] = l2 > 1e-12f ? 1.0f / l2 : 0.0f;
    }
    return packed;
}

// Finds the world box without visiting eight corners: the centre is transformed, and the half size
// is spread over the absolute values of the axes. A box of half size 1 turned 45 degrees about y
// gets about 1.41, 1, 1.41. The first box replaces last frame's, later ones grow it.
void Encapsulate(const Bounds& local, const Matrix4& m, Bounds& world, bool& any) {
    const Vector3 c = Vector3(m * Vector4(local.center(), 1));
    const Vector3 e = local.size() * 0.5f;
    const glm::mat3 a(m);
    const Vector3 we = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
    if (!any) {
        world.min = c - we;
        world.max = c + we;
        any = true;
        return;
    }
    world.Encapsulate(c - we);
    world.Encapsulate(c + we);
}
}  // namespace

void PartBatch::OnEnable() {
    EnabledComponents::Enable(this);
    dirty_ = true;
}

void PartBatch::OnDisable() {
    EnabledComponents::Disable(this);
    Release();
}

void PartBatch::OnDestroy() { Release(); }

const std::vector<PartBatch*>& PartBatch::all() { return EnabledComponents::InCurrentWorld<PartBatch>(); }

void PartBatch::Release() {
    // A renderer that is gone or now belongs to another batch is left alone; the others are free
    // to be drawn on their own again.
    for (Part& p : parts_)
        if (MeshRenderer* r = p.renderer.get(); r && r->batchedBy == this) r->batchedBy = nullptr;
    parts_.clear();
    groups_.clear();
    tinted_.clear();
    forms_.clear();
    levels_.Clear();
    dirty_ = true;
}

// Compares the parts with what Rebuild stored. The mesh pointer shows a swapped mesh, the version
// one edited in place. The hierarchy is walked only when the enable count has moved.
bool PartBatch::PartsChanged() {
    for (const Part& p : parts_) {
        const MeshRenderer* r = p.renderer.get();
        const MeshFilter* f = p.filter.get();
        if (!r || !f || f->mesh.get() != p.mesh || !IsWhite(r->tint)) return true;
        if (p.mesh && p.mesh->version != p.meshVersion) return true;
        if (r->materials.size() != p.materials.size()) return true;
        for (size_t i = 0; i < p.materials.size(); ++i)
            if (r->materials[i].get() != p.materials[i]) return true;
    }
    // A tinted renderer that is white again can join the merge.
    for (const Ref<MeshRenderer>& t : tinted_)
        if (!t.get() || IsWhite(t->tint)) return true;
    // A renderer came or went somewhere: see whether it was below this batch.
    if (seenRendererChanges_ != MeshRenderer::changes()) {
        seenRendererChanges_ = MeshRenderer::changes();
        scratch_.clear();
        RenderersBelow(transform(), scratch_);
        // Counts the parts met in order. With parts A B C, a walk giving A C stops at C because B
        // was expected, and one giving A B ends at 2 of 3; both rebuild. Newcomers to a full batch
        // are passed over.
        size_t i = 0;
        for (MeshRenderer* r : scratch_) {
            if ((r->batchedBy && r->batchedBy != this) || !r->GetComponent<MeshFilter>()) continue;
            if (i < parts_.size() && parts_[i].renderer.get() == r) {
                ++i;
                continue;
            }
            if (std::none_of(tinted_.begin(), tinted_.end(),
                             [&](const Ref<MeshRenderer>& t) { return t.get() == r; }) &&
                parts_.size() < kMaxParts)
                return true;
        }
        if (i != parts_.size()) return true;
    }
    return false;
}

void PartBatch::Rebuild() {
    // Must come first: the walk below skips renderers with batchedBy set, which would include the
    // old parts. It also sets dirty_, so the flag is cleared after it.
    Release();
    dirty_ = false;
    seenRendererChanges_ = MeshRenderer::changes();
    scratch_.clear();
    RenderersBelow(transform(), scratch_);
    std::vector<std::shared_ptr<Mesh>> merged;
    for (size_t level = 0; level <= screenHeights.size(); ++level)
        merged.push_back(NewMergedMesh(gameObject()->name + " (parts " + std::to_string(level) + ")"));
    size_t levels = 1;  // as many as the longest chain of far forms gives
    std::vector<int> groupOf;
    for (MeshRenderer* r : scratch_) {
        if (r->batchedBy || parts_.size() >= kMaxParts) continue;
        MeshFilter* f = r->GetComponent<MeshFilter>();
        if (!f) continue;
        if (!IsWhite(r->tint)) {
            tinted_.emplace_back(r);
            continue;
        }
        Part part;
        part.renderer = r;
        part.filter = f;
        part.mesh = f->mesh.get();
        for (const Asset<Material>& m : r->materials) part.materials.push_back(m.get());
        r->batchedBy = this;
        const float index = float(parts_.size());
        // A part without a mesh is still listed, so PartsChanged notices when it gets one.
        if (const Mesh* src = part.mesh; src && !src->vertices.empty()) {
            part.meshVersion = src->version;
            part.bounds = src->bounds();
            const Mesh* form = src;
            for (size_t level = 0; level < merged.size(); ++level) {
                // A part whose chain ends early repeats its last form, so it does not vanish from
                // coarser levels. If the longest chain has one far form, levels is 2 and a third
                // merged mesh goes unused.
                if (level > 0 && form->farForm) {
                    form = form->farForm.get();
                    levels = std::max(levels, level + 1);
                }
                GroupsOf(*r, std::max(src->submeshes.size(), form->submeshes.size()), groupOf);
                AppendPart(*form, index, groupOf, *merged[level]);
            }
        }
        parts_.push_back(std::move(part));
    }
    for (size_t level = 0; level < levels; ++level)
        if (MeshPtr m = FinishMerged(std::move(merged[level]), groups_.size())) forms_.push_back(std::move(m));
    // Two forms with heights 0.15 and 0.06 give thresholds 0.15 and 0.
    thresholds_.clear();
    for (size_t level = 1; level < forms_.size(); ++level) thresholds_.push_back(screenHeights[level - 1]);
    thresholds_.push_back(0);  // the coarsest is drawn however small
}

void PartBatch::GroupsOf(const MeshRenderer& r, size_t submeshes, std::vector<int>& out) {
    out.assign(submeshes, -1);
    for (size_t s = 0; s < submeshes; ++s) {
        std::shared_ptr<Material> material = s < r.materials.size() ? r.materials[s].ptr : nullptr;
        if (!material && s > 0) continue;  // extra sub-meshes without a material are not drawn
        // Materials are matched by pointer across all parts, so parts sharing one share a group
        // and its draw. A first sub-mesh without a material gets the null group.
        auto g = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& x) { return x.material == material; });
        if (g == groups_.end()) g = groups_.insert(groups_.end(), Group{material});
        out[s] = int(g - groups_.begin());
    }
}

void PartBatch::Place() {
    matrices_.resize(parts_.size());
    partLayers_.resize(parts_.size());
    layerBits_ = 0;
    castsAll_ = receivesAll_ = true;
    bool any = false;
    for (size_t i = 0; i < parts_.size(); ++i) {
        const Part& p = parts_[i];
        const MeshRenderer* r = p.renderer.get();
        const GameObject* go = r ? r->gameObject() : nullptr;
        if (!p.mesh || !r->enabled() || !go->activeInHierarchy()) {
            // Collapses the part's vertices to a single point, so it disappears without a new
            // merge.
            matrices_[i] = Matrix4(0);
            continue;
        }
        const Matrix4& world = r->transform()->localToWorldMatrix();
        matrices_[i] = PackedMatrix(world);
        // Keeps the shift below 32: layer 33 would count as layer 1.
        partLayers_[i] = go->layer & 31;
        layerBits_ |= 1u << partLayers_[i];
        Encapsulate(p.bounds, world, worldBounds_, any);
        castsAll_ = castsAll_ && r->castShadows;
        receivesAll_ = receivesAll_ && r->receiveShadows;
    }
    if (castsAll_) return;
    // Copied only when a shown part casts no shadow; otherwise shadowMatrices() returns matrices_
    // itself.
    shadowMatrices_ = matrices_;
    for (size_t i = 0; i < parts_.size(); ++i)
        if (const MeshRenderer* r = parts_[i].renderer.get(); r && !r->castShadows)
            shadowMatrices_[i] = Matrix4(0);
}

bool PartBatch::Prepare() {
    // Rebuilding comes before placing, which sizes its arrays by parts_.
    if (dirty_ || PartsChanged()) Rebuild();
    Place();
    return !forms_.empty() && layerBits_ != 0;
}

const MeshPtr& PartBatch::MeshOfLevel(int level) const {
    static const MeshPtr none;
    if (forms_.empty()) return none;
    // Clamped at both ends: with two forms, level 5 gives form 1 and level -1 gives form 0.
    return forms_[std::min(size_t(std::max(level, 0)), forms_.size() - 1)];
}

int PartBatch::LevelFor(const Camera* camera, uint64_t pass, const Vector3& eye, float focal) {
    if (forms_.size() < 2) return 0;
    return levels_.For(camera, pass, thresholds_, hysteresis, [&] {
        const Vector3 size = worldBounds_.size();
        // The longest side of the world box stands for the height, so turning a long object does
        // not make it seem small.
        const float height = LODGroup::HeightOnScreen(std::max({size.x, size.y, size.z}),
                                                      Vec3::Distance(worldBounds_.center(), eye), focal,
                                                      camera && camera->orthographic);
        return height * QualitySettings::lodBias;
    });
}

void PartBatch::MaskedMatrices(uint32_t mask, std::vector<Matrix4>& out) const {
    out = matrices_;
    // A mask of 4 keeps only the parts on layer 2; those already hidden stay zero.
    for (size_t i = 0; i < out.size(); ++i)
        if (!((mask >> partLayers_[i]) & 1u)) out[i] = Matrix4(0);
}
