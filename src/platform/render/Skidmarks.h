#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

/// The track's skid marks: a ring of up to `maxMarks` mark sections, each joined to the one it
/// continues into a quad strip on the ground. The mesh is rebuilt when it is read after marks
/// changed, so a run that draws nothing never builds it.
class Skidmarks : public Component {
public:
    int maxMarks = 1024;
    float markWidth = 0.3f;      // metres
    float groundOffset = 0.02f;  // lift above the ground against z-fighting, metres
    float minDistance = 0.1f;    // closer sections are not added, metres
    Color color{0.16f, 0.12f, 0.09f, 0.75f};
    Asset<Material> material;  // built-in dark transparent material when empty

    /// Adds a mark section; `lastIndex` is the section it continues from (-1 starts a new strip).
    /// Returns the index the next call continues from (`lastIndex` itself when too close, -1 when
    /// the mark is rejected).
    int AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex);
    void Clear();
    int markCount() const { return int(marks_.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The mark mesh in world space, up to date with the marks.
    const MeshPtr& mesh();
    Material* markMaterial() const;
    void RebuildMesh();
    static const std::vector<Skidmarks*>& all();

    static constexpr auto fields() {
        return std::tuple{field("maxMarks", &Skidmarks::maxMarks),
                          field("markWidth", &Skidmarks::markWidth),
                          field("groundOffset", &Skidmarks::groundOffset),
                          field("minDistance", &Skidmarks::minDistance),
                          field("color", &Skidmarks::color),
                          field("material", &Skidmarks::material)};
    }

private:
    struct Section {
        Vector3 pos{0}, normal{0, 1, 0}, tangent{0};
        Vector3 posL{0}, posR{0};
        float intensity = 0;
        int lastIndex = -1;
        uint64_t serial = 0, lastSerial = 0;  // a continued section must still be the one meant
    };
    std::vector<Section> marks_;
    int next_ = 0;
    uint64_t serial_ = 0;
    bool dirty_ = false;
    MeshPtr mesh_;
    MaterialPtr defaultMaterial_;
};
