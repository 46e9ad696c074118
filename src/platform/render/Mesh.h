#pragma once
// Geometry shared by renderers and mesh colliders. Pure data: the renderer uploads it when drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Mathf.h"

struct Bounds {
    Vector3 min{0}, max{0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    void Encapsulate(const Vector3& p);
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    /// Per vertex, the part of a PartBatch that places it; empty for an ordinary mesh.
    std::vector<float> partIndex;
    /// Triangle lists, one per sub-mesh (material slot).
    std::vector<std::vector<uint32_t>> submeshes{{}};
    /// A coarser form of the same shape for far views (drawn by a PartBatch far away and in its
    /// shadow); null: the mesh itself; an empty mesh: too small to draw far away.
    std::shared_ptr<const Mesh> farForm;
    /// Hangs `middle` and `far` (in that order) under this mesh as its far forms.
    void SetFarForms(std::shared_ptr<Mesh> middle, std::shared_ptr<const Mesh> far) {
        middle->farForm = std::move(far);
        farForm = std::move(middle);
    }

    std::vector<uint32_t>& triangles() { return submeshes[0]; }
    const std::vector<uint32_t>& triangles() const { return submeshes[0]; }
    Bounds bounds() const;
    void RecalculateNormals();
    /// Tangents along the texture's u direction, across each normal (for normal mapping).
    std::vector<Vector4> ComputeTangents() const;
    void RecalculateTangents();
    void Clear();
    /// Increases whenever the geometry changes; renderers re-upload on change.
    uint64_t version = 0;
    /// Written lists are the mesh's again: a released mesh changed by its owner is uploaded anew.
    void MarkChanged() {
        ++version;
        released_ = false;
    }

    /// Set by an owner whose mesh nothing reads on the CPU once drawn (a batch's merged parts): the
    /// renderer frees the lists after uploading them and draws its own copy.
    bool drawOnly = false;
    /// True while the lists are freed; bounds() keeps its value and RestoreLists() reads them back.
    bool listsReleased() const { return released_; }
    /// Frees the vertex and triangle lists (the renderer's copy stays).
    void ReleaseLists();
    /// Reads freed lists back from the renderer's copy (colours at 8 bits a channel, tangents as
    /// drawn); false when there is no copy to read.
    bool RestoreLists();

    Mesh() = default;
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;
    ~Mesh();
    /// Set by the renderer to free its GPU copy when a mesh goes away.
    static inline void (*onDestroy)(const Mesh*) = nullptr;
    /// Set by the renderer to read a released mesh's lists back from its GPU copy.
    static inline bool (*onRestore)(Mesh&) = nullptr;

private:
    bool released_ = false;
    Bounds releasedBounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;
