/*
 * Stores skid marks as sections in a ring and turns linked pairs of them into quads. AddSkidMark
 * writes a section and sets dirty_; mesh() rebuilds from the ring when that flag is set, so many
 * marks added between two reads cost one rebuild. Sections link by index plus serial, because a
 * slot's index outlives the mark in it.
 */
#include "platform/render/Skidmarks.h"

#include "platform/Engine.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Skidmarks>("Skidmarks");
}  // namespace

void Skidmarks::Awake() {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "Skidmarks";
}

void Skidmarks::OnEnable() { EnabledComponents::Enable(this); }

void Skidmarks::OnDisable() { EnabledComponents::Disable(this); }

const std::vector<Skidmarks*>& Skidmarks::all() { return EnabledComponents::InCurrentWorld<Skidmarks>(); }

Material* Skidmarks::markMaterial() const {
    if (material) return material.get();
    if (!defaultMaterial_) {
        auto m = std::make_shared<Material>();
        m->name = "Skidmarks";
        m->shader = "Transparent";
        m->renderQueue = 2500;
        const_cast<Skidmarks*>(this)->defaultMaterial_ = m;
    }
    // Copied at each call, so a later change of color reaches the built-in material; an assigned
    // material keeps its own.
    defaultMaterial_->color = color;
    return defaultMaterial_.get();
}

int Skidmarks::AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex) {
    if (maxMarks <= 0) return -1;
    intensity = Mathf::Clamp01(intensity);
    const Section* last = nullptr;
    if (lastIndex >= 0 && lastIndex < int(marks_.size())) last = &marks_[lastIndex];
    if (last && Vec3::Distance(last->pos, pos) < minDistance) return lastIndex;

    Section s;
    s.normal = Vec3::Normalize(normal);
    // A zero normal has no direction; up keeps the lift and the sideways offset defined.
    if (Vec3::SqrMagnitude(s.normal) < 0.5f) s.normal = Vec3::up;
    s.pos = pos + s.normal * groundOffset;
    s.intensity = intensity;
    s.serial = ++serial_;
    if (last) {
        s.lastIndex = lastIndex;
        s.lastSerial = last->serial;
        s.tangent = Vec3::Normalize(s.pos - last->pos);
    }
    Vector3 side = Vec3::Normalize(Vec3::Cross(s.tangent, s.normal)) * (markWidth * 0.5f);
    s.posL = s.pos + side;
    s.posR = s.pos - side;

    // Read before the write below: push_back may move the sections and leave last dangling, and a
    // full ring may overwrite the slot it points to.
    bool lastHadNoDirection = last && Vec3::SqrMagnitude(last->tangent) < 1e-6f;
    int index = next_;
    if (int(marks_.size()) < maxMarks)
        marks_.push_back(s);
    else
        marks_[index] = s;
    // The first section of a strip has no direction yet: it borrows the second's.
    if (lastHadNoDirection && lastIndex != index) {
        Section& first = marks_[lastIndex];
        first.tangent = s.tangent;
        first.posL = first.pos + side;
        first.posR = first.pos - side;
    }
    // With a fixed maxMarks, next_ equals the size while the ring grows; once full it names the
    // oldest section, the next to be replaced.
    next_ = (next_ + 1) % maxMarks;
    dirty_ = true;
    return index;
}

void Skidmarks::Clear() {
    marks_.clear();
    next_ = 0;
    dirty_ = true;
}

const MeshPtr& Skidmarks::mesh() {
    if (dirty_ || !mesh_) RebuildMesh();
    return mesh_;
}

void Skidmarks::RebuildMesh() {
    if (!mesh_) Awake();
    dirty_ = false;
    Mesh& m = *mesh_;
    m.Clear();
    for (const Section& s : marks_) {
        if (s.lastIndex < 0 || s.lastIndex >= int(marks_.size())) continue;
        const Section& a = marks_[s.lastIndex];
        // With maxMarks 1024, the 1025th mark takes slot 0 with serial 1025; slot 1 still
        // remembers serial 1, so its quad is dropped instead of stretching to the new mark.
        if (a.serial != s.lastSerial) continue;  // overwritten by newer marks
        uint32_t base = uint32_t(m.vertices.size());
        m.vertices.insert(m.vertices.end(), {a.posL, a.posR, s.posL, s.posR});
        m.normals.insert(m.normals.end(), {a.normal, a.normal, s.normal, s.normal});
        m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)});
        // Across the mark, as u runs: given, so the upload need not work them out.
        const Vector4 ta(Vec3::Normalize(a.posR - a.posL), 1), ts(Vec3::Normalize(s.posR - s.posL), 1);
        m.tangents.insert(m.tangents.end(), {ta, ta, ts, ts});
        Color ca{1, 1, 1, a.intensity}, cs{1, 1, 1, s.intensity};
        m.colors.insert(m.colors.end(), {ca, ca, cs, cs});
        // Vertices run old left, old right, new left, new right; both triangles share the diagonal
        // from old right to new left and wind the same way.
        m.triangles().insert(m.triangles().end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }
    m.MarkChanged();
}
